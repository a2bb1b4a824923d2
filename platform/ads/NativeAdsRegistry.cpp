#include "platform/ads/NativeAdsRegistry.h"

#include <algorithm>

#include "platform/PlatformContext.h"
#include "platform/ads/NativeAdView.h"
#include "platform/foundation/TakeFirst.h"

NativeAdsRegistry& NativeAdsRegistry::shared() { return PlatformContext::current().service<NativeAdsRegistry>(); }

std::uint64_t NativeAdsRegistry::addLoad(const std::shared_ptr<AdLoader>& loader, std::shared_ptr<const AdRequest> request) {
  prune();
  Load load{nextId_++, loader, loader->adUnitID(), std::move(request)};
  loads_.push_back(load);
  if (onLoadStarted_) onLoadStarted_(load);
  return load.id;
}

std::optional<NativeAdsRegistry::Load> NativeAdsRegistry::takeLoad(std::uint64_t id) {
  return takeFirst(loads_, [id](const Load& l) { return l.id == id; });
}

std::vector<NativeAdsRegistry::Load> NativeAdsRegistry::loads() const {
  std::vector<Load> out;
  for (const auto& load : loads_)
    if (!load.loader.expired()) out.push_back(load);
  return out;
}

void NativeAdsRegistry::addAd(const std::shared_ptr<NativeAd>& ad, std::uint64_t id, std::string adUnitId) {
  prune();
  ads_.push_back(Ad{id, std::move(adUnitId), ad, {}});
}

std::vector<NativeAdsRegistry::Ad> NativeAdsRegistry::ads() const {
  std::vector<Ad> out;
  for (const auto& ad : ads_)
    if (!ad.ad.expired()) out.push_back(ad);
  return out;
}

std::shared_ptr<NativeAd> NativeAdsRegistry::ad(std::uint64_t id) const {
  for (const auto& ad : ads_)
    if (ad.id == id) return ad.ad.lock();
  return nullptr;
}

void NativeAdsRegistry::setView(const NativeAd& ad, const std::shared_ptr<NativeAdView>& view) {
  for (auto& entry : ads_)
    if (entry.ad.lock().get() == &ad) entry.view = view;
}

std::uint64_t NativeAdsRegistry::idOf(const NativeAd& ad) const {
  for (const auto& entry : ads_)
    if (entry.ad.lock().get() == &ad) return entry.id;
  return 0;
}

// Loads whose loader is gone, and ads that are gone, are forgotten, so a long run keeps no trace of
// them.
void NativeAdsRegistry::prune() {
  std::erase_if(loads_, [](const Load& l) { return l.loader.expired(); });
  std::erase_if(ads_, [](const Ad& a) { return a.ad.expired(); });
}
