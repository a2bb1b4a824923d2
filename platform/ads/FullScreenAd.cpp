#include "platform/ads/FullScreenAd.h"

#include "platform/ads/AdLoadLine.h"
#include "platform/ads/AdsRegistry.h"

FullScreenAd::PaidEventHandler FullScreenAd::paidEventHandler() const {
  std::lock_guard lock(handlerMutex_);
  // Returns a copy, so the caller runs the handler without holding the lock.
  return paidEventHandler_;
}

void FullScreenAd::setPaidEventHandler(PaidEventHandler handler) {
  std::lock_guard lock(handlerMutex_);
  paidEventHandler_ = std::move(handler);
}

void FullScreenAd::addLoad(const std::string& format, const std::string& adUnitId, const std::shared_ptr<const AdRequest>& request,
                           std::function<void(std::uint64_t, std::shared_ptr<const ResponseInfo>, ErrorPtr, bool)> finish) {
  recordAdLoad(format, adUnitId, request.get());
  AdsRegistry::shared().addLoad(AdsRegistry::Load{0, format, adUnitId, request, std::move(finish)});
}

void FullScreenAd::addAd(const std::shared_ptr<FullScreenAd>& ad) { AdsRegistry::shared().addAd(ad, ad->id_, ad->format_); }

void FullScreenAd::presentFrom(const std::shared_ptr<UIViewController>& viewController) {
  // The presentation owns the ad but refers to the view controller weakly.
  AdsRegistry::shared().addPresentation(AdsRegistry::Presentation{id_, format_, shared_from_this(), viewController, false});
}
