#pragma once
// The shared audio session: its category, mode and category options, and its activation. Used from
// the main thread.
#include <cstdint>
#include <string>

#include "platform/foundation/NSError.h"

using AVAudioSessionCategory = std::string;
using AVAudioSessionMode = std::string;
using AVAudioSessionCategoryOptions = std::uint64_t;
using AVAudioSessionSetActiveOptions = std::uint64_t;

inline const AVAudioSessionCategory AVAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";  // a new session's
inline const AVAudioSessionCategory AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline const AVAudioSessionMode AVAudioSessionModeDefault = "AVAudioSessionModeDefault";
inline constexpr AVAudioSessionCategoryOptions AVAudioSessionCategoryOptionMixWithOthers = 1;

inline const std::string NSOSStatusErrorDomain = "NSOSStatusErrorDomain";

class AVAudioSession {
 public:
  static AVAudioSession& sharedInstance();

  // Each answers whether it succeeded; on failure *error (when error is given) gets the reason and
  // the session keeps its previous state.
  bool setCategoryModeOptions(const AVAudioSessionCategory& category, const AVAudioSessionMode& mode,
                              AVAudioSessionCategoryOptions options, ErrorPtr* error);
  bool setActiveWithOptions(bool active, AVAudioSessionSetActiveOptions options, ErrorPtr* error);

  AVAudioSessionCategory category() const;
  AVAudioSessionMode mode() const;
  AVAudioSessionCategoryOptions categoryOptions() const;
  bool isActive() const;
};
