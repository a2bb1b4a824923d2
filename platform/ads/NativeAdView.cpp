#include "platform/ads/NativeAdView.h"

#include "platform/ads/NativeAdsRegistry.h"

void NativeAdView::setNativeAd(std::shared_ptr<NativeAd> ad) {
  nativeAd_ = std::move(ad);
  if (nativeAd_) NativeAdsRegistry::shared().setView(*nativeAd_, std::static_pointer_cast<NativeAdView>(shared_from_this()));
}
