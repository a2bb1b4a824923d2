#include "platform/ads/AdsControl.h"

#include <mutex>

#include "platform/PlatformContext.h"
#include "platform/ads/AdsRegistry.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/RewardBasedAd.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/uikit/UIWindow.h"

namespace {

PendingAdLoad pendingOf(const AdsRegistry::Load& load) { return PendingAdLoad{load.id, load.format, load.adUnitId, load.request}; }

AdPresentation presentationOf(const AdsRegistry::Presentation& p) {
  return AdPresentation{p.adId, p.format, p.ad->adUnitID(), p.from.lock(), p.onScreen};
}

// Takes the load out of the registry, so a second end for the same id returns false. The
// deliversAd flag tells an ad without response information from an empty end: loadSucceeds(7,
// nullptr) and loadEndsEmpty(7) both pass a null info and a null error.
bool finishLoad(std::uint64_t loadId, std::shared_ptr<const ResponseInfo> info, ErrorPtr error, bool deliversAd) {
  auto load = AdsRegistry::shared().takeLoad(loadId);
  if (!load) return false;
  DispatchQueue::main().async([load = std::move(*load), info = std::move(info), error = std::move(error), deliversAd] {
    load.finish(load.id, info, error, deliversAd);
  });
  return true;
}

// A full-screen ad covers the window of the view controller it was presented from.
void recordScreen(const AdsRegistry::Presentation& p, bool shown) {
  // Stays default-constructed when the view controller is gone; the line is recorded all the same.
  // A view outside a window gives its own frame.
  CGRect frame;
  if (auto from = p.from.lock()) {
    auto view = from->view();
    auto window = view->window();
    frame = window ? window->frame() : view->frame();
  }
  PlatformContext::current().recorder().record(
      "screen", json{{"screen", json{{"fullScreenAd", p.format}, {"adUnitId", p.ad->adUnitID()}, {"shown", shown}, {"frame", frame.toJSON()}}}});
}

std::optional<AdsRegistry::Presentation> presentationWith(std::uint64_t adId) {
  for (auto& p : AdsRegistry::shared().presentations())
    if (p.adId == adId) return p;
  return std::nullopt;
}

}  // namespace

int AdsControl::startCount() {
  auto& sdk = AdsSdk::sharedInstance();
  std::lock_guard lock(sdk.mutex_);
  return sdk.starts_;
}

bool AdsControl::applicationMuted() { return AdsSdk::sharedInstance().applicationMuted(); }
float AdsControl::applicationVolume() { return AdsSdk::sharedInstance().applicationVolume(); }

std::vector<PendingAdLoad> AdsControl::pendingLoads() {
  std::vector<PendingAdLoad> out;
  for (const auto& load : AdsRegistry::shared().loads()) out.push_back(pendingOf(load));
  return out;
}

bool AdsControl::loadSucceeds(std::uint64_t loadId, std::shared_ptr<const ResponseInfo> responseInfo) {
  return finishLoad(loadId, std::move(responseInfo), nullptr, true);
}

bool AdsControl::loadFails(std::uint64_t loadId, long code, const std::string& description) {
  return finishLoad(loadId, nullptr, makeError(ErrorDomain, code, description), false);
}

bool AdsControl::loadEndsEmpty(std::uint64_t loadId) { return finishLoad(loadId, nullptr, nullptr, false); }

std::vector<LoadedAd> AdsControl::loadedAds() {
  std::vector<LoadedAd> out;
  for (const auto& entry : AdsRegistry::shared().liveAds())
    out.push_back(LoadedAd{entry.id, entry.format, entry.ad->adUnitID(), entry.dismissed});
  return out;
}

std::vector<AdPresentation> AdsControl::presentations() {
  std::vector<AdPresentation> out;
  for (const auto& p : AdsRegistry::shared().presentations()) out.push_back(presentationOf(p));
  return out;
}

bool AdsControl::presentAd(std::uint64_t adId) {
  // The ad counts as on screen from here, before the block below runs, so a dismissAd called right
  // after succeeds and its block queues behind this one.
  if (!AdsRegistry::shared().putOnScreen(adId)) return false;
  auto p = presentationWith(adId);
  DispatchQueue::main().async([p = std::move(*p)] {
    recordScreen(p, true);
    // The delegate is read when the block runs, so one set or removed after the call still counts.
    if (auto delegate = p.ad->fullScreenContentDelegate()) delegate->adWillPresentFullScreenContent(p.ad);
  });
  return true;
}

bool AdsControl::dismissAd(std::uint64_t adId) {
  auto waiting = presentationWith(adId);
  if (!waiting || !waiting->onScreen) return false;
  auto p = AdsRegistry::shared().takePresentation(adId);
  AdsRegistry::shared().markDismissed(adId);
  DispatchQueue::main().async([p = std::move(*p)] {
    recordScreen(p, false);
    if (auto delegate = p.ad->fullScreenContentDelegate()) delegate->adDidDismissFullScreenContent(p.ad);
  });
  return true;
}

bool AdsControl::failToPresentAd(std::uint64_t adId, long code, const std::string& description) {
  auto waiting = presentationWith(adId);
  if (!waiting || waiting->onScreen) return false;
  auto p = AdsRegistry::shared().takePresentation(adId);
  // An ad that failed to appear can earn nothing, so its handler goes too; dismissAd keeps the
  // handler, so earnReward still works after closing.
  AdsRegistry::shared().dropRewardHandler(adId);
  DispatchQueue::main().async([p = std::move(*p), error = makeError(ErrorDomain, code, description)] {
    if (auto delegate = p.ad->fullScreenContentDelegate()) delegate->adDidFailToPresentFullScreenContentWithError(p.ad, error);
  });
  return true;
}

bool AdsControl::clickAd(std::uint64_t adId) {
  auto p = presentationWith(adId);
  if (!p || !p->onScreen) return false;
  DispatchQueue::main().async([ad = p->ad] {
    if (auto delegate = ad->fullScreenContentDelegate()) delegate->adDidRecordClick(ad);
  });
  return true;
}

std::vector<AdPresentation> AdsControl::rewardsPending() {
  std::vector<AdPresentation> out;
  for (const auto& r : AdsRegistry::shared().rewardHandlers()) {
    auto p = presentationWith(r.adId);
    // A handler can outlast its presentation: after dismissAd the lookup finds none, so from is
    // null and onScreen is false while the reward is still pending.
    out.push_back(AdPresentation{r.adId, r.format, r.ad->adUnitID(), p ? p->from.lock() : nullptr, p && p->onScreen});
  }
  return out;
}

bool AdsControl::earnReward(std::uint64_t adId, const AdReward& reward) {
  auto pending = AdsRegistry::shared().takeRewardHandler(adId);
  if (!pending) return false;
  DispatchQueue::main().async([pending = std::move(*pending), reward] {
    // The reward is stored first so that the handler can read it from the ad. The unchecked cast
    // needs every ad with a reward handler to be a RewardBasedAd.
    std::static_pointer_cast<RewardBasedAd>(pending.ad)->adReward_ = reward;
    pending.handler();
  });
  return true;
}

std::shared_ptr<const ServerSideVerificationOptions> AdsControl::serverSideVerificationOptions(std::uint64_t adId) {
  auto ad = std::dynamic_pointer_cast<RewardBasedAd>(AdsRegistry::shared().ad(adId));
  return ad ? ad->serverSideVerificationOptions() : nullptr;
}

bool AdsControl::reportPaidValue(std::uint64_t adId, const AdValue& value) {
  auto ad = AdsRegistry::shared().ad(adId);
  if (!ad) return false;
  // Runs inline; the true below means the ad is alive, even with no handler set.
  if (auto handler = ad->paidEventHandler()) handler(value);
  return true;
}

void AdsControl::setObservers(std::function<void(const PendingAdLoad&)> loadStarted,
                              std::function<void(const AdPresentation&)> presentationRequested) {
  std::function<void(const AdsRegistry::Load&)> onLoad;
  // An empty callback stays empty here; wrapped in the lambda it would look set and throw when
  // called.
  if (loadStarted) onLoad = [loadStarted](const AdsRegistry::Load& load) { loadStarted(pendingOf(load)); };
  std::function<void(const AdsRegistry::Presentation&)> onPresent;
  if (presentationRequested) onPresent = [presentationRequested](const AdsRegistry::Presentation& p) { presentationRequested(presentationOf(p)); };
  AdsRegistry::shared().setObservers(std::move(onLoad), std::move(onPresent));
}
