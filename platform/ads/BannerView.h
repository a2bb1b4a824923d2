#pragma once
// The SDK's banner view: a view of its ad size that loads ads for an ad unit, refreshes them as the
// ad network decides, and tells its delegate (held weakly) on the main thread. It keeps the response
// information of the ad it shows, and calls its paid-event handler on the main thread.
//
// What the page could see of it is recorded as "screen" lines: each time it is laid out or shown
// or hidden while in a window, and when it leaves a window.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSize.h"
#include "platform/ads/AdValue.h"
#include "platform/ads/BannerViewDelegate.h"
#include "platform/ads/ResponseInfo.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"

class BannerView : public UIView {
 public:
  using PaidEventHandler = std::function<void(const AdValue&)>;

  explicit BannerView(const AdSize& adSize);

  const AdSize& adSize() const { return adSize_; }

  // None until the app gives one.
  const std::optional<std::string>& adUnitID() const { return adUnitId_; }
  void setAdUnitID(std::string adUnitId) { adUnitId_ = std::move(adUnitId); }

  std::shared_ptr<UIViewController> rootViewController() const { return rootViewController_.lock(); }
  void setRootViewController(const std::shared_ptr<UIViewController>& controller) { rootViewController_ = controller; }

  std::shared_ptr<BannerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<BannerViewDelegate>& delegate) { delegate_ = delegate; }

  // Starts loading ads for the ad unit; what follows reaches the delegate.
  void loadRequest(const std::shared_ptr<const AdRequest>& request);

  // The response information of the ad shown; none before the first ad or when the network sent none.
  std::shared_ptr<const ResponseInfo> responseInfo() const { return responseInfo_; }

  const PaidEventHandler& paidEventHandler() const { return paidEventHandler_; }
  void setPaidEventHandler(PaidEventHandler handler) { paidEventHandler_ = std::move(handler); }

  void setFrame(CGRect frame) override;
  void setHidden(bool hidden) override;
  void didMoveToSuperview() override;

 private:
  friend class BannerControl;
  void recordScreen();

  AdSize adSize_;
  std::optional<std::string> adUnitId_;
  std::weak_ptr<UIViewController> rootViewController_;
  std::weak_ptr<BannerViewDelegate> delegate_;
  std::shared_ptr<const ResponseInfo> responseInfo_;
  PaidEventHandler paidEventHandler_;
  std::uint64_t id_ = 0;  // given by the first loadRequest
  std::shared_ptr<const AdRequest> request_;
  bool inWindow_ = false;
};
