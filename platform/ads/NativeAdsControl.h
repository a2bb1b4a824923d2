#pragma once
// Control face of the SDK's native ads, for tests and the device host: the native loads in flight
// and how they end, what the user and the ad network do with the ads served, and the asset views an
// ad view registered for them. Every verb runs on the main thread and delivers what it causes
// through the main queue, as the SDK does: nothing reaches the app inline.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdValue.h"
#include "platform/ads/NativeAd.h"
#include "platform/ads/NativeAdView.h"
#include "platform/uikit/UIViewController.h"

struct PendingNativeAdLoad {
  std::uint64_t id = 0;  // the ad the load delivers gets the same id
  std::string adUnitId;
  std::shared_ptr<const AdRequest> request;
  std::shared_ptr<UIViewController> rootViewController;  // none when the app gave none
  bool nativeTypeOnly = false;                            // the loader asked for native ads only
};

struct ServedNativeAd {
  std::uint64_t id = 0;
  std::string adUnitId;
  bool hasDelegate = false;
  bool hasPaidEventHandler = false;
};

// The views the ad's view registered, as they are now; a view not registered is none.
struct NativeAdAssetViews {
  std::shared_ptr<NativeAdView> adView;
  std::shared_ptr<UIView> headline, body, advertiser, icon, callToAction;
  std::shared_ptr<MediaView> media;
};

class NativeAdsControl {
 public:
  static std::vector<PendingNativeAdLoad> pendingLoads();
  // Ends the load with an ad of those assets, or with an error. False when no load with that id is
  // in flight (or its loader is gone).
  static bool deliverAd(std::uint64_t loadId, NativeAd::Assets assets);
  static bool failLoad(std::uint64_t loadId, long code, const std::string& description);

  // The ads served that the app still holds, oldest first.
  static std::vector<ServedNativeAd> servedAds();
  // The ad's delegate hears of it. False when the ad is gone.
  static bool recordClick(std::uint64_t adId);
  static bool recordImpression(std::uint64_t adId);
  static bool presentScreen(std::uint64_t adId);
  static bool dismissScreen(std::uint64_t adId);
  // The ad reports what it earned; its paid-event handler runs on the main thread.
  static bool reportPaidValue(std::uint64_t adId, const AdValue& value);
  // The view the ad was last handed to, with its registered asset views; none when it has none.
  static std::optional<NativeAdAssetViews> assetViews(std::uint64_t adId);
  // The id an ad was served under; 0 for none.
  static std::uint64_t idOf(const NativeAd& ad);

  // The device host's autopilot hears of every native load started. Setting another replaces it.
  static void setObserver(std::function<void(const PendingNativeAdLoad&)> loadStarted);
};
