#include "platform/ads/NativeAdsControl.h"

#include "platform/ads/AdsControl.h"
#include "platform/ads/NativeAdsRegistry.h"
#include "platform/dispatch/DispatchQueue.h"

namespace {

PendingNativeAdLoad pendingOf(const NativeAdsRegistry::Load& load) {
  auto loader = load.loader.lock();
  PendingNativeAdLoad out{load.id, load.adUnitId, load.request, nullptr, false};
  if (loader) {
    out.rootViewController = loader->rootViewController();
    out.nativeTypeOnly = loader->adTypes() == std::vector<AdLoaderAdType>{AdLoaderAdType::Native};
  }
  return out;
}

// Takes the load and runs the outcome on its loader in a later turn of the main queue.
bool settle(std::uint64_t loadId, std::function<void(const std::shared_ptr<AdLoader>&)> outcome) {
  auto load = NativeAdsRegistry::shared().takeLoad(loadId);
  if (!load) return false;
  auto loader = load->loader.lock();
  if (!loader) return false;
  DispatchQueue::main().async([loader = std::move(loader), outcome = std::move(outcome)] { outcome(loader); });
  return true;
}

// Runs one delegate callback on the ad in a later turn of the main queue, if it still has a
// delegate then.
bool tellDelegate(std::uint64_t adId, void (NativeAdDelegate::*callback)(const std::shared_ptr<NativeAd>&)) {
  auto ad = NativeAdsRegistry::shared().ad(adId);
  if (!ad) return false;
  DispatchQueue::main().async([ad = std::move(ad), callback] {
    if (auto delegate = ad->delegate()) ((*delegate).*callback)(ad);
  });
  return true;
}

}  // namespace

std::vector<PendingNativeAdLoad> NativeAdsControl::pendingLoads() {
  std::vector<PendingNativeAdLoad> out;
  for (const auto& load : NativeAdsRegistry::shared().loads()) out.push_back(pendingOf(load));
  return out;
}

bool NativeAdsControl::deliverAd(std::uint64_t loadId, NativeAd::Assets assets) {
  if (!assets.mediaContent) assets.mediaContent = std::make_shared<MediaContent>();
  return settle(loadId, [loadId, assets = std::move(assets)](const std::shared_ptr<AdLoader>& loader) {
    auto ad = std::make_shared<NativeAd>(assets, loadId);
    NativeAdsRegistry::shared().addAd(ad, loadId, loader->adUnitID());
    if (auto delegate = loader->delegate()) delegate->adLoaderDidReceiveNativeAd(loader, ad);
  });
}

bool NativeAdsControl::failLoad(std::uint64_t loadId, long code, const std::string& description) {
  return settle(loadId, [error = makeError(AdsControl::ErrorDomain, code, description)](const std::shared_ptr<AdLoader>& loader) {
    if (auto delegate = loader->delegate()) delegate->adLoaderDidFailToReceiveAdWithError(loader, error);
  });
}

std::vector<ServedNativeAd> NativeAdsControl::servedAds() {
  std::vector<ServedNativeAd> out;
  for (const auto& entry : NativeAdsRegistry::shared().ads())
    if (auto ad = entry.ad.lock()) out.push_back(ServedNativeAd{entry.id, entry.adUnitId, ad->delegate() != nullptr, ad->paidEventHandler() != nullptr});
  return out;
}

bool NativeAdsControl::recordClick(std::uint64_t adId) { return tellDelegate(adId, &NativeAdDelegate::nativeAdDidRecordClick); }
bool NativeAdsControl::recordImpression(std::uint64_t adId) { return tellDelegate(adId, &NativeAdDelegate::nativeAdDidRecordImpression); }
bool NativeAdsControl::presentScreen(std::uint64_t adId) { return tellDelegate(adId, &NativeAdDelegate::nativeAdWillPresentScreen); }
bool NativeAdsControl::dismissScreen(std::uint64_t adId) { return tellDelegate(adId, &NativeAdDelegate::nativeAdDidDismissScreen); }

bool NativeAdsControl::reportPaidValue(std::uint64_t adId, const AdValue& value) {
  auto ad = NativeAdsRegistry::shared().ad(adId);
  if (!ad) return false;
  DispatchQueue::main().async([ad = std::move(ad), value] {
    if (const auto& handler = ad->paidEventHandler()) {
      const auto run = handler;  // the handler may replace itself
      run(value);
    }
  });
  return true;
}

std::optional<NativeAdAssetViews> NativeAdsControl::assetViews(std::uint64_t adId) {
  for (const auto& entry : NativeAdsRegistry::shared().ads()) {
    if (entry.id != adId) continue;
    auto view = entry.view.lock();
    if (!view) return std::nullopt;
    return NativeAdAssetViews{view, view->headlineView(), view->bodyView(), view->advertiserView(), view->iconView(), view->callToActionView(),
                              view->mediaView()};
  }
  return std::nullopt;
}

std::uint64_t NativeAdsControl::idOf(const NativeAd& ad) { return NativeAdsRegistry::shared().idOf(ad); }

void NativeAdsControl::setObserver(std::function<void(const PendingNativeAdLoad&)> loadStarted) {
  NativeAdsRegistry::shared().setObserver([loadStarted = std::move(loadStarted)](const NativeAdsRegistry::Load& load) {
    if (loadStarted) loadStarted(pendingOf(load));
  });
}
