/*
 * Plays the ad network's and the user's part towards banner views. Each verb looks the banner up
 * by id in BannerRegistry and posts one step to the main queue, where the step updates the view or
 * calls its delegate or paid-event handler. The result says whether the banner was alive and the
 * step was posted, not whether a delegate heard it.
 */
#include "platform/ads/BannerControl.h"

#include "platform/ads/AdsControl.h"
#include "platform/ads/BannerRegistry.h"
#include "platform/ads/BannerView.h"
#include "platform/dispatch/DispatchQueue.h"

namespace {

// Runs the step on the banner in a later turn of the main queue; false when the banner is gone.
bool deliver(std::uint64_t id, std::function<void(const std::shared_ptr<BannerView>&)> step) {
  auto view = BannerRegistry::shared().view(id);
  if (!view) return false;
  // The posted block owns the view, so a banner the app releases in the meantime stays alive until
  // its step has run.
  DispatchQueue::main().async([view = std::move(view), step = std::move(step)] { step(view); });
  return true;
}

// Runs one delegate callback on the banner, if it still has a delegate then.
bool tellDelegate(std::uint64_t id, void (BannerViewDelegate::*callback)(const std::shared_ptr<BannerView>&)) {
  return deliver(id, [callback](const std::shared_ptr<BannerView>& view) {
    // The delegate is looked up when the step runs, so one set or released after the verb was
    // called is still respected.
    if (auto delegate = view->delegate()) ((*delegate).*callback)(view);
  });
}

}  // namespace

std::vector<BannerState> BannerControl::banners() {
  std::vector<BannerState> out;
  // Holds strong references to the views while their state is copied, so none can vanish halfway.
  for (const auto& [id, view] : BannerRegistry::shared().liveViews())
    out.push_back(BannerState{id, view->adUnitID().value_or(""), view->adSize().name, view->frame(), view->window() != nullptr,
                              view->isHidden(), view->delegate() != nullptr, view->request_, view->rootViewController()});
  return out;
}

bool BannerControl::receiveAd(std::uint64_t id, std::shared_ptr<const ResponseInfo> responseInfo) {
  return deliver(id, [responseInfo = std::move(responseInfo)](const std::shared_ptr<BannerView>& view) {
    // Set before the delegate is told, so that the callback already reads the new ad's
    // information. A null one clears that of the previous ad.
    view->responseInfo_ = responseInfo;
    if (auto delegate = view->delegate()) delegate->bannerViewDidReceiveAd(view);
  });
}

bool BannerControl::failToReceiveAd(std::uint64_t id, long code, const std::string& description) {
  // The view's response information is left alone, so a failed refresh keeps that of the ad before
  // it.
  return deliver(id, [error = makeError(AdsControl::ErrorDomain, code, description)](const std::shared_ptr<BannerView>& view) {
    if (auto delegate = view->delegate()) delegate->bannerViewDidFailToReceiveAdWithError(view, error);
  });
}

bool BannerControl::recordImpression(std::uint64_t id) { return tellDelegate(id, &BannerViewDelegate::bannerViewDidRecordImpression); }
bool BannerControl::presentScreen(std::uint64_t id) { return tellDelegate(id, &BannerViewDelegate::bannerViewWillPresentScreen); }
bool BannerControl::dismissScreen(std::uint64_t id) {
  return deliver(id, [](const std::shared_ptr<BannerView>& view) {
    if (auto delegate = view->delegate()) delegate->bannerViewWillDismissScreen(view);
    // Looked up again because the first callback may have released or replaced the delegate. Both
    // callbacks run in the same turn of the queue.
    if (auto delegate = view->delegate()) delegate->bannerViewDidDismissScreen(view);
  });
}

bool BannerControl::reportPaidValue(std::uint64_t id, const AdValue& value) {
  return deliver(id, [value](const std::shared_ptr<BannerView>& view) {
    // Works on a copy of the handler, so it may replace itself on the banner while it runs.
    if (auto handler = view->paidEventHandler()) handler(value);
  });
}

void BannerControl::setObserver(std::function<void(std::uint64_t id)> loadStarted) { BannerRegistry::shared().setObserver(std::move(loadStarted)); }
