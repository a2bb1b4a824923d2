#pragma once
// The SDK's view of one native ad, from which an app's own ad views derive: it holds the ad and the
// asset views the app registered (headline, body, advertiser, icon, call to action, media), so the
// SDK can tell impressions and clicks on them. Asset views are held weakly: they are the view's own
// subviews. Main thread.
#include <memory>

#include "platform/ads/MediaView.h"
#include "platform/ads/NativeAd.h"
#include "platform/uikit/UIView.h"

class NativeAdView : public UIView {
 public:
  NativeAdView() = default;
  explicit NativeAdView(CGRect frame) : UIView(frame) {}

  std::shared_ptr<NativeAd> nativeAd() const { return nativeAd_; }
  // Handing the ad over registers the asset views set so far for it; none clears it.
  void setNativeAd(std::shared_ptr<NativeAd> ad);

  std::shared_ptr<UIView> headlineView() const { return headlineView_.lock(); }
  void setHeadlineView(const std::shared_ptr<UIView>& view) { headlineView_ = view; }
  std::shared_ptr<UIView> bodyView() const { return bodyView_.lock(); }
  void setBodyView(const std::shared_ptr<UIView>& view) { bodyView_ = view; }
  std::shared_ptr<UIView> advertiserView() const { return advertiserView_.lock(); }
  void setAdvertiserView(const std::shared_ptr<UIView>& view) { advertiserView_ = view; }
  std::shared_ptr<UIView> iconView() const { return iconView_.lock(); }
  void setIconView(const std::shared_ptr<UIView>& view) { iconView_ = view; }
  std::shared_ptr<UIView> callToActionView() const { return callToActionView_.lock(); }
  void setCallToActionView(const std::shared_ptr<UIView>& view) { callToActionView_ = view; }
  std::shared_ptr<MediaView> mediaView() const { return mediaView_.lock(); }
  void setMediaView(const std::shared_ptr<MediaView>& view) { mediaView_ = view; }

 private:
  std::shared_ptr<NativeAd> nativeAd_;
  std::weak_ptr<UIView> headlineView_, bodyView_, advertiserView_, iconView_, callToActionView_;
  std::weak_ptr<MediaView> mediaView_;
};
