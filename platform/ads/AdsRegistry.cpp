#include "platform/ads/AdsRegistry.h"

#include <algorithm>

#include "platform/PlatformContext.h"
#include "platform/foundation/TakeFirst.h"

namespace {

// Removes and answers the first entry for the ad; none when there is none.
template <class Entry>
std::optional<Entry> takeFirstFor(std::vector<Entry>& entries, std::uint64_t adId) {
  return takeFirst(entries, [&](const Entry& e) { return e.adId == adId; });
}

}  // namespace

AdsRegistry& AdsRegistry::shared() { return PlatformContext::current().service<AdsRegistry>(); }

std::uint64_t AdsRegistry::addLoad(Load load) {
  std::function<void(const Load&)> observer;
  {
    std::lock_guard lock(mutex_);
    // Overwrites whatever id the caller filled in. Ids start at 1 and are not reused, so the first
    // load gets 1 and the second 2.
    load.id = nextId_++;
    loads_.push_back(load);
    observer = onLoadStarted_;
  }
  // The load is already booked, so the observer may take it at once. Calling this under the lock
  // would deadlock such an observer, as the mutex is not recursive.
  if (observer) observer(load);
  return load.id;
}

std::optional<AdsRegistry::Load> AdsRegistry::takeLoad(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  return takeFirst(loads_, [&](const Load& l) { return l.id == id; });
}

std::vector<AdsRegistry::Load> AdsRegistry::loads() const {
  std::lock_guard lock(mutex_);
  return loads_;
}

void AdsRegistry::addAd(const std::shared_ptr<FullScreenAd>& ad, std::uint64_t id, const std::string& format) {
  std::lock_guard lock(mutex_);
  // Forget ads that are gone, so the book does not grow with every load.
  std::erase_if(ads_, [](const auto& entry) { return entry.second.ad.expired(); });
  ads_[id] = Entry{format, ad};
}

std::shared_ptr<FullScreenAd> AdsRegistry::ad(std::uint64_t id) const {
  std::lock_guard lock(mutex_);
  auto it = ads_.find(id);
  return it == ads_.end() ? nullptr : it->second.ad.lock();
}

std::vector<AdsRegistry::Ad> AdsRegistry::liveAds() const {
  std::lock_guard lock(mutex_);
  std::vector<Ad> out;
  for (const auto& [id, entry] : ads_)
    if (auto ad = entry.ad.lock()) out.push_back(Ad{id, entry.format, std::move(ad), entry.dismissed});
  return out;
}

void AdsRegistry::markDismissed(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  if (auto it = ads_.find(id); it != ads_.end()) it->second.dismissed = true;
}

void AdsRegistry::addPresentation(Presentation presentation) {
  std::function<void(const Presentation&)> observer;
  {
    std::lock_guard lock(mutex_);
    presentations_.push_back(presentation);
    observer = onPresentationRequested_;
  }
  if (observer) observer(presentation);
}

std::vector<AdsRegistry::Presentation> AdsRegistry::presentations() const {
  std::lock_guard lock(mutex_);
  return presentations_;
}

bool AdsRegistry::putOnScreen(std::uint64_t adId) {
  std::lock_guard lock(mutex_);
  // An ad asked to present twice has two entries, and each call marks the first one still waiting:
  // two calls return true, a third returns false.
  for (auto& p : presentations_) {
    if (p.adId == adId && !p.onScreen) {
      p.onScreen = true;
      // Flags the handlers booked so far; one added later stays unflagged until another
      // presentation of the ad comes on screen.
      for (auto& r : rewardHandlers_)
        if (r.adId == adId) r.cameOnScreen = true;
      return true;
    }
  }
  return false;
}

std::optional<AdsRegistry::Presentation> AdsRegistry::takePresentation(std::uint64_t adId) {
  std::optional<Presentation> taken;
  std::vector<RewardHandler> released;
  {
    std::lock_guard lock(mutex_);
    taken = takeFirstFor(presentations_, adId);
    if (!taken) return taken;
    // A rewarded ad closed before its reward keeps it pending, as the ad network may report it
    // late; but only the ad of its format closed last: one closed earlier earns nothing any more.
    auto closedEarlier = [&](const RewardHandler& r) {
      return r.adId != adId && r.format == taken->format && r.cameOnScreen &&
             std::none_of(presentations_.begin(), presentations_.end(), [&](const Presentation& p) { return p.adId == r.adId; });
    };
    for (auto it = rewardHandlers_.begin(); it != rewardHandlers_.end();) {
      if (closedEarlier(*it)) {
        released.push_back(std::move(*it));
        it = rewardHandlers_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // What the released handlers held goes here, outside the lock.
  return taken;
}

void AdsRegistry::addRewardHandler(RewardHandler handler) {
  std::lock_guard lock(mutex_);
  rewardHandlers_.push_back(std::move(handler));
}

std::vector<AdsRegistry::RewardHandler> AdsRegistry::rewardHandlers() const {
  std::lock_guard lock(mutex_);
  std::vector<RewardHandler> out;
  for (const auto& r : rewardHandlers_)
    if (r.cameOnScreen) out.push_back(r);
  return out;
}

std::optional<AdsRegistry::RewardHandler> AdsRegistry::takeRewardHandler(std::uint64_t adId) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(rewardHandlers_.begin(), rewardHandlers_.end(), [&](const RewardHandler& r) { return r.adId == adId; });
  // Checking the first handler is enough: handlers are booked unflagged at the back and
  // putOnScreen flags all of the ad's at once, so a flagged one never sits behind an unflagged
  // one.
  if (it == rewardHandlers_.end() || !it->cameOnScreen) return std::nullopt;
  return takeFirstFor(rewardHandlers_, adId);
}

void AdsRegistry::dropRewardHandler(std::uint64_t adId) {
  // Declared before the locked block so that it outlives the lock: destroying the handler may
  // release the ad and run code that calls back into the registry.
  std::optional<RewardHandler> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped = takeFirstFor(rewardHandlers_, adId);
  }
  // What the handler held goes here, outside the lock.
}

void AdsRegistry::setObservers(std::function<void(const Load&)> loadStarted, std::function<void(const Presentation&)> presentationRequested) {
  std::lock_guard lock(mutex_);
  onLoadStarted_ = std::move(loadStarted);
  onPresentationRequested_ = std::move(presentationRequested);
}
