/*
 * Numbers banner views as they first load and finds them again by id. Entries are weak, so lookups
 * skip views that have been destroyed, and add sweeps those out. There is no lock, which is why
 * all use must stay on one thread.
 */
#include "platform/ads/BannerRegistry.h"

#include <algorithm>

#include "platform/PlatformContext.h"
#include "platform/ads/BannerView.h"

BannerRegistry& BannerRegistry::shared() { return PlatformContext::current().service<BannerRegistry>(); }

std::uint64_t BannerRegistry::add(const std::shared_ptr<BannerView>& view) {
  // Forget views that are gone, so the book does not grow with every banner.
  std::erase_if(views_, [](const auto& entry) { return entry.second.expired(); });
  const auto id = nextId_++;
  views_.emplace_back(id, view);
  // The view is booked first, so the observer can already find it by this id.
  if (onLoadStarted_) onLoadStarted_(id);
  return id;
}

std::shared_ptr<BannerView> BannerRegistry::view(std::uint64_t id) const {
  for (const auto& [viewId, view] : views_)
    if (viewId == id) return view.lock();
  return nullptr;
}

std::vector<std::pair<std::uint64_t, std::shared_ptr<BannerView>>> BannerRegistry::liveViews() const {
  std::vector<std::pair<std::uint64_t, std::shared_ptr<BannerView>>> out;
  for (const auto& [id, view] : views_)
    if (auto alive = view.lock()) out.emplace_back(id, std::move(alive));
  return out;
}
