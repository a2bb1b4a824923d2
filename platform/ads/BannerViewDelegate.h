#pragma once
// What a banner view tells its delegate, on the main thread. Every callback does nothing unless
// overridden.
#include <memory>

#include "platform/foundation/NSError.h"

class BannerView;

class BannerViewDelegate {
 public:
  virtual ~BannerViewDelegate() = default;
  // An ad arrived: the first one, or a refresh.
  virtual void bannerViewDidReceiveAd(const std::shared_ptr<BannerView>&) {}
  virtual void bannerViewDidFailToReceiveAdWithError(const std::shared_ptr<BannerView>&, const ErrorPtr&) {}
  virtual void bannerViewDidRecordImpression(const std::shared_ptr<BannerView>&) {}
  virtual void bannerViewDidRecordClick(const std::shared_ptr<BannerView>&) {}
  virtual void bannerViewWillPresentScreen(const std::shared_ptr<BannerView>&) {}
  virtual void bannerViewWillDismissScreen(const std::shared_ptr<BannerView>&) {}
  virtual void bannerViewDidDismissScreen(const std::shared_ptr<BannerView>&) {}
};
