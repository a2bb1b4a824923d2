#pragma once
// A full-screen app-open ad: loaded for an ad unit ahead of time, shown when the app comes to the
// foreground. Its load may be started from any thread.
#include "platform/ads/FullScreenAd.h"

class AppOpenAd : public FullScreenAd {
 public:
  using LoadCompletion = std::function<void(std::shared_ptr<AppOpenAd> ad, ErrorPtr error)>;

  // Loads an ad for the ad unit; the completion runs on the main thread.
  static void load(const std::string& adUnitId, const std::shared_ptr<const AdRequest>& request, LoadCompletion completion);

  void presentFromRootViewController(const std::shared_ptr<UIViewController>& viewController) { presentFrom(viewController); }

 private:
  friend class FullScreenAd;
  AppOpenAd(std::string adUnitId, std::shared_ptr<const ResponseInfo> responseInfo, std::uint64_t id)
      : FullScreenAd("appOpen", std::move(adUnitId), std::move(responseInfo), id) {}
};
