#pragma once
// Control face of the shared audio session: make its category changes or activations fail (the next
// one, or every one from now on), and read the calls made, in order.
#include <vector>

#include "platform/avfaudio/AVAudioSession.h"

struct AudioSessionCall {
  enum class Kind { SetCategory, SetActive };
  Kind kind;
  AVAudioSessionCategory category;  // SetCategory
  AVAudioSessionMode mode;          // SetCategory
  std::uint64_t options = 0;        // the call's options, of either kind
  bool active = false;              // SetActive
  bool succeeded = false;
};

class AudioSessionControl {
 public:
  enum class Failure { None, Next, Every };
  static void failCategoryChanges(Failure failure);
  static void failActivations(Failure failure);
  static std::vector<AudioSessionCall> calls();
};
