#pragma once
// Control face of the SDK's banner views, for tests and the device host: the banners that have
// started loading, and what the ad network and the user then do with them. Every verb runs on the
// main thread and delivers what it causes through the main queue, as the SDK does.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdValue.h"
#include "platform/ads/ResponseInfo.h"
#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIViewController.h"

struct BannerState {
  std::uint64_t id = 0;
  std::string adUnitId;  // empty when the app gave none
  std::string sizeName;  // as AdSize names it
  CGRect frame;          // in its superview's coordinates
  bool inWindow = false;
  bool hidden = false;
  bool hasDelegate = false;
  std::shared_ptr<const AdRequest> request;
  std::shared_ptr<UIViewController> rootViewController;
};

class BannerControl {
 public:
  // The banner views alive that have started loading, oldest first.
  static std::vector<BannerState> banners();
  // An ad arrives in the banner (its first, or a refresh), with its response information or none.
  // False when that banner is gone.
  static bool receiveAd(std::uint64_t id, std::shared_ptr<const ResponseInfo> responseInfo);
  // Loading or refreshing fails with that error.
  static bool failToReceiveAd(std::uint64_t id, long code, const std::string& description);
  static bool recordImpression(std::uint64_t id);
  // The user taps the banner: it will present a screen over the app; closing it will dismiss it.
  static bool presentScreen(std::uint64_t id);
  static bool dismissScreen(std::uint64_t id);
  // The banner reports what it earned; its handler runs on the main thread.
  static bool reportPaidValue(std::uint64_t id, const AdValue& value);

  // The device host's autopilot hears of every banner that starts loading. Setting another replaces it.
  static void setObserver(std::function<void(std::uint64_t id)> loadStarted);
};
