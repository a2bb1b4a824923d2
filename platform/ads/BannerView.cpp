#include "platform/ads/BannerView.h"

#include "platform/PlatformContext.h"
#include "platform/ads/AdLoadLine.h"
#include "platform/ads/BannerRegistry.h"
#include "platform/uikit/UIWindow.h"

BannerView::BannerView(const AdSize& adSize) : UIView(CGRectMake(0, 0, adSize.size.width, adSize.size.height)), adSize_(adSize) {}

void BannerView::loadRequest(const std::shared_ptr<const AdRequest>& request) {
  request_ = request;
  recordAdLoad("banner", adUnitId_.value_or(""), request.get(),
               json{{"adSize", adSize_.name}, {"width", adSize_.size.width}, {"height", adSize_.size.height}});
  if (id_ == 0) id_ = BannerRegistry::shared().add(std::static_pointer_cast<BannerView>(shared_from_this()));
}

void BannerView::setFrame(CGRect frame) {
  UIView::setFrame(frame);
  if (window()) recordScreen();
}

void BannerView::setHidden(bool hidden) {
  // Compared before the base class changes it; setting the same value again records nothing.
  const bool changed = hidden != isHidden();
  UIView::setHidden(hidden);
  if (changed && window()) recordScreen();
}

// Joining a window is recorded by the layout that places the view; leaving one, here.
void BannerView::didMoveToSuperview() {
  const bool wasInWindow = inWindow_;
  inWindow_ = window() != nullptr;
  // By now window() is null, so the recorded line says shown is false.
  if (wasInWindow && !inWindow_) recordScreen();
}

void BannerView::recordScreen() {
  const bool shown = window() && !isHidden();
  PlatformContext::current().recorder().record(
      "screen", json{{"screen", json{{"banner", adUnitId_.value_or("")}, {"shown", shown}, {"frame", frame().toJSON()}}}});
}
