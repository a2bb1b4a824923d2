#pragma once
// The native ads on screen as the transcript has shown them. After a scenario line has run to idle,
// settle() writes one "screen" line for each native ad whose visible state differs from the one last
// written: whether it is shown (the ad view and every ancestor not hidden, up to a window), the box
// its clipping ancestors leave visible and the ad view's frame, both in window coordinates, and its
// place among the native ads shown in that window, back to front. What happened on the way (an ad
// hidden and placed again by one refresh) writes nothing. An ad not yet written counts as hidden, so
// a loaded ad that was never shown writes nothing; an ad gone from the screen writes "shown": false
// once. Main thread; cheap when no native ad exists.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/Recorder.h"
#include "platform/foundation/JSON.h"

class NativeAdScreen {
 public:
  void settle(Recorder& recorder);

  // The visible state of every native ad the SDK served that the app still holds, by its id, as a
  // "screen" line's value ({"nativeAd": id, "adUnitId", "shown", and when shown "clip", "frame",
  // "order"}).
  static std::map<std::uint64_t, json> current();

 private:
  std::map<std::uint64_t, json> written_;  // the last line written per ad; hidden ones are dropped
};
