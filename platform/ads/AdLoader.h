#pragma once
// The SDK's loader of native ads for one ad unit: it loads with a request and tells its delegate
// (held weakly) on the main thread of the ad it received or of the error. The app keeps the loader
// alive while it loads; a loader released before the outcome hears nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdRequest.h"
#include "platform/ads/NativeAd.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/UIViewController.h"

enum class AdLoaderAdType { Native };

// Options of a loader (none are modelled: the app passes none).
struct AdLoaderOptions {};

class AdLoader;

class NativeAdLoaderDelegate {
 public:
  virtual ~NativeAdLoaderDelegate() = default;
  virtual void adLoaderDidReceiveNativeAd(const std::shared_ptr<AdLoader>& loader, const std::shared_ptr<NativeAd>& ad) = 0;
  virtual void adLoaderDidFailToReceiveAdWithError(const std::shared_ptr<AdLoader>& loader, const ErrorPtr& error) = 0;
};

class AdLoader : public std::enable_shared_from_this<AdLoader> {
 public:
  AdLoader(std::string adUnitID, const std::shared_ptr<UIViewController>& rootViewController, std::vector<AdLoaderAdType> adTypes,
           std::vector<AdLoaderOptions> options)
      : adUnitId_(std::move(adUnitID)), rootViewController_(rootViewController), adTypes_(std::move(adTypes)), options_(std::move(options)) {}

  const std::string& adUnitID() const { return adUnitId_; }
  std::shared_ptr<UIViewController> rootViewController() const { return rootViewController_.lock(); }
  const std::vector<AdLoaderAdType>& adTypes() const { return adTypes_; }

  std::shared_ptr<NativeAdLoaderDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<NativeAdLoaderDelegate>& delegate) { delegate_ = delegate; }

  // Starts loading one ad; the outcome reaches the delegate.
  void loadRequest(const std::shared_ptr<const AdRequest>& request);

 private:
  std::string adUnitId_;
  std::weak_ptr<UIViewController> rootViewController_;
  std::vector<AdLoaderAdType> adTypes_;
  std::vector<AdLoaderOptions> options_;
  std::weak_ptr<NativeAdLoaderDelegate> delegate_;
};
