#pragma once
// What a native ad tells its delegate, on the main thread: a click and an impression it recorded,
// and a screen it opens over the app and later closes.
#include <memory>

class NativeAd;

class NativeAdDelegate {
 public:
  virtual ~NativeAdDelegate() = default;
  virtual void nativeAdDidRecordClick(const std::shared_ptr<NativeAd>& ad) {}
  virtual void nativeAdDidRecordImpression(const std::shared_ptr<NativeAd>& ad) {}
  virtual void nativeAdWillPresentScreen(const std::shared_ptr<NativeAd>& ad) {}
  virtual void nativeAdDidDismissScreen(const std::shared_ptr<NativeAd>& ad) {}
};
