#pragma once
// Control face of the advertising SDK, for tests and the device host: what the app configured, the
// loads in flight and how they end, the ads asked to present and what the user and the ad network
// then do with them, and the paid values ads report.
//
// Every verb but reportPaidValue runs on the main thread and delivers what it causes through the
// main queue, as the SDK does: nothing reaches the app inline. reportPaidValue calls the ad's
// paid-event handler on the calling thread, whichever it is.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdReward.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdValue.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/ads/ResponseInfo.h"
#include "platform/ads/ServerSideVerificationOptions.h"

struct PendingAdLoad {
  std::uint64_t id = 0;  // the ad the load delivers gets the same id
  std::string format;    // "interstitial", "rewarded", "rewardedInterstitial", "appOpen"
  std::string adUnitId;
  std::shared_ptr<const AdRequest> request;
};

struct AdPresentation {
  std::uint64_t adId = 0;
  std::string format;
  std::string adUnitId;
  std::shared_ptr<UIViewController> from;  // none once that view controller is gone
  bool onScreen = false;                   // false until the ad has presented
};

struct LoadedAd {
  std::uint64_t id = 0;
  std::string format;
  std::string adUnitId;
  bool dismissed = false;  // it was on screen and the user closed it
};

class AdsControl {
 public:
  inline static const std::string ErrorDomain = "AdsErrorDomain";

  // What the app set on the shared instance.
  static int startCount();
  static bool applicationMuted();
  static float applicationVolume();

  // Loads in flight, oldest first.
  static std::vector<PendingAdLoad> pendingLoads();
  // Ends a load with an ad (with its response information, or none), with an error, or with
  // neither. False when no load with that id is in flight.
  static bool loadSucceeds(std::uint64_t loadId, std::shared_ptr<const ResponseInfo> responseInfo);
  static bool loadFails(std::uint64_t loadId, long code, const std::string& description);
  static bool loadEndsEmpty(std::uint64_t loadId);

  // Ads the app still holds (also ones closed already, while something of the app keeps them),
  // oldest first.
  static std::vector<LoadedAd> loadedAds();

  // Ads asked to present and not yet gone from the screen, oldest first.
  static std::vector<AdPresentation> presentations();
  // The ad waiting to present appears: recorded as a "screen" line ({"fullScreenAd": format,
  // "adUnitId", "shown": true, "frame": its window's}), then its delegate hears it
  // will present. False when that ad is not waiting to present.
  static bool presentAd(std::uint64_t adId);
  // The ad on screen is closed: a "screen" line, then its delegate hears of the dismissal. False
  // when that ad is not on screen.
  static bool dismissAd(std::uint64_t adId);
  // The ad waiting to present fails to: its delegate hears the error. False when that ad is not
  // waiting to present.
  static bool failToPresentAd(std::uint64_t adId, long code, const std::string& description);

  // The user taps the ad on screen: its delegate hears of the click. False when that ad is not on
  // screen.
  static bool clickAd(std::uint64_t adId);

  // Rewarded ads presented whose reward is not yet earned, oldest presented first.
  static std::vector<AdPresentation> rewardsPending();
  // The user earns the reward of a rewarded ad presented (on screen, or the ad of its format closed
  // last, as the ad network may report a reward after the close): the ad's
  // reward becomes this one, then its reward handler runs. Once per presentation; false when the
  // ad has no reward pending.
  static bool earnReward(std::uint64_t adId, const AdReward& reward);
  // The server-side verification options the app set on a loaded ad; none when it set none or the
  // ad is gone or has no such options.
  static std::shared_ptr<const ServerSideVerificationOptions> serverSideVerificationOptions(std::uint64_t adId);

  // The ad reports what it earned, on the calling thread. False when the ad is gone.
  static bool reportPaidValue(std::uint64_t adId, const AdValue& value);

  // The device host's autopilot hears of every load started and every presentation asked for, on
  // the thread that started it. One pair at a time; setting another replaces it.
  static void setObservers(std::function<void(const PendingAdLoad&)> loadStarted,
                           std::function<void(const AdPresentation&)> presentationRequested);
};
