#pragma once
// A native ad the ad network served: its assets (headline, body, advertiser, icon, call to action,
// media content), the response information, its delegate (held weakly) and its paid-event handler,
// which the SDK calls on the main thread. An asset the ad has not is none.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdValue.h"
#include "platform/ads/NativeAdDelegate.h"
#include "platform/ads/ResponseInfo.h"
#include "platform/uikit/UIImage.h"

struct NativeAdImage {
  std::shared_ptr<UIImage> image;
};

struct MediaContent {
  bool hasVideoContent = false;
  double aspectRatio = 16.0 / 9.0;
};

class NativeAd : public std::enable_shared_from_this<NativeAd> {
 public:
  using PaidEventHandler = std::function<void(const AdValue&)>;

  struct Assets {
    std::optional<std::string> headline, body, advertiser, callToAction;
    std::shared_ptr<const NativeAdImage> icon;
    std::shared_ptr<const MediaContent> mediaContent = std::make_shared<MediaContent>();
    std::shared_ptr<const ResponseInfo> responseInfo;
  };

  NativeAd(Assets assets, std::uint64_t id) : assets_(std::move(assets)), id_(id) {}

  const std::optional<std::string>& headline() const { return assets_.headline; }
  const std::optional<std::string>& body() const { return assets_.body; }
  const std::optional<std::string>& advertiser() const { return assets_.advertiser; }
  const std::optional<std::string>& callToAction() const { return assets_.callToAction; }
  std::shared_ptr<const NativeAdImage> icon() const { return assets_.icon; }
  std::shared_ptr<const MediaContent> mediaContent() const { return assets_.mediaContent; }
  std::shared_ptr<const ResponseInfo> responseInfo() const { return assets_.responseInfo; }

  std::shared_ptr<NativeAdDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<NativeAdDelegate>& delegate) { delegate_ = delegate; }

  const PaidEventHandler& paidEventHandler() const { return paidEventHandler_; }
  void setPaidEventHandler(PaidEventHandler handler) { paidEventHandler_ = std::move(handler); }

 private:
  friend class NativeAdsControl;
  Assets assets_;
  std::uint64_t id_;  // the control face's name for it: the id of the load that served it
  std::weak_ptr<NativeAdDelegate> delegate_;
  PaidEventHandler paidEventHandler_;
};
