#pragma once
// A full-screen interstitial ad: loaded for an ad unit ahead of time, presented later.
#include "platform/ads/FullScreenAd.h"

class InterstitialAd : public FullScreenAd {
 public:
  using LoadCompletion = std::function<void(std::shared_ptr<InterstitialAd> ad, ErrorPtr error)>;

  // Loads an ad for the ad unit; the completion runs on the main thread.
  static void load(const std::string& adUnitId, const std::shared_ptr<const AdRequest>& request, LoadCompletion completion);

  void presentFromRootViewController(const std::shared_ptr<UIViewController>& viewController) { presentFrom(viewController); }

 private:
  friend class FullScreenAd;
  InterstitialAd(std::string adUnitId, std::shared_ptr<const ResponseInfo> responseInfo, std::uint64_t id)
      : FullScreenAd("interstitial", std::move(adUnitId), std::move(responseInfo), id) {}
};
