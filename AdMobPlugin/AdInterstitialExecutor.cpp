/*
 * Moves each interstitial from load to dismissal through shared state. A load completion fills
 * preparedAds and lastPreparedAdId, a show marks its entry in currentlyShowingAdId, and the
 * dismiss and failure callbacks both end in finishShowing, which removes that entry and lets the
 * next show through. Events and media changes go out through the owning plugin and are dropped
 * when it can't be reached.
 */
#include "AdMobPlugin/AdInterstitialExecutor.h"

#include "AdMobPlugin/AdMobPlugin.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/SystemLog.h"

void AdInterstitialExecutor::onInterstitialLoaded(std::shared_ptr<InterstitialAd> ad, ErrorPtr error, const CallPtr& call,
                                                  const std::string& adUnitId) {
  // A failed load leaves preparedAds untouched, so an ad prepared earlier under the same
  // identifier can still be shown.
  if (error) {
    SystemLog::write("Interstitial ad failed to load with error: " + error->localizedDescription);
    send(InterstitialAdPluginEvents::FailedToLoad, json{{"code", error->code}, {"message", error->localizedDescription}});
    call->reject(error->localizedDescription, std::to_string(error->code), error);
    return;
  }
  if (ad) {
    ad->setFullScreenContentDelegate(shared_from_this());
    // Weak on both sides: the ad keeps its handler, and the executor keeps the ad.
    ad->setPaidEventHandler([executor = weak_from_this(), weakAd = std::weak_ptr<InterstitialAd>(ad), adUnitId](const AdValue& value) {
      auto self = executor.lock();
      auto paidAd = weakAd.lock();
      if (self && paidAd) self->onPaidEvent(*paidAd, adUnitId, value);
    });
    // Replaces any ad already kept under this identifier. The move has to come last, because the
    // delegate and paid handler above are set through the same pointer.
    preparedAds[adUnitId] = std::move(ad);
    lastPreparedAdId = adUnitId;
  }
  send(InterstitialAdPluginEvents::Loaded, json{{"adUnitId", adUnitId}});
  call->resolve(json{{"adUnitId", adUnitId}});
}

void AdInterstitialExecutor::showInterstitial(const CallPtr& call) {
  auto adUnitId = call->getString("adId");
  // A show without "adId" falls back to the ad prepared last.
  if (!adUnitId) adUnitId = lastPreparedAdId;
  if (!adUnitId) {
    call->reject("No ad prepared");
    return;
  }
  if (currentlyShowingAdId) {
    call->reject("An ad is already showing");
    return;
  }
  auto owner = plugin.lock();
  if (!owner) return;
  auto rootViewController = owner->findRootViewController();
  if (!rootViewController) return;
  auto prepared = preparedAds.find(*adUnitId);
  if (prepared == preparedAds.end()) {
    SystemLog::write("Ad wasn't ready");
    call->reject("Ad wasn't ready");
    return;
  }
  // Marked before presenting, so that a failure reported during the call below already finds the
  // identifier to clear. Until finishShowing resets it, further shows are rejected.
  currentlyShowingAdId = *adUnitId;
  prepared->second->presentFromRootViewController(rootViewController);
  // Answers that presentation was requested; what became of it arrives as a Showed, FailedToShow
  // or Dismissed event.
  call->resolve(json::object());
}

void AdInterstitialExecutor::adDidFailToPresentFullScreenContentWithError(const std::shared_ptr<FullScreenAd>& ad, const ErrorPtr& error) {
  // Harmless when the ad never suspended the media: resumeWebMedia ignores an ad it does not hold.
  queueMediaTask(ad, &AdMobPlugin::resumeWebMedia);
  finishShowing();
  const std::string description = error ? error->localizedDescription : std::string();
  SystemLog::write("InterstitialFullScreenDelegate Ad failed to present full screen content with error " + description + ".");
  send(InterstitialAdPluginEvents::FailedToShow, json{{"code", 0}, {"message", description}});
}

void AdInterstitialExecutor::adWillPresentFullScreenContent(const std::shared_ptr<FullScreenAd>& ad) {
  queueMediaTask(ad, &AdMobPlugin::suspendWebMedia);
  SystemLog::write("InterstitialFullScreenDelegate Ad did present full screen content.");
  send(InterstitialAdPluginEvents::Showed, json::object());
}

void AdInterstitialExecutor::adDidDismissFullScreenContent(const std::shared_ptr<FullScreenAd>& ad) {
  queueMediaTask(ad, &AdMobPlugin::resumeWebMedia);
  finishShowing();
  SystemLog::write("InterstitialFullScreenDelegate Ad did dismiss full screen content.");
  send(InterstitialAdPluginEvents::Dismissed, json::object());
}

void AdInterstitialExecutor::finishShowing() {
  if (!currentlyShowingAdId) return;
  // By identifier: an ad prepared under it while the shown one was on screen goes too.
  preparedAds.erase(*currentlyShowingAdId);
  // The default must not name an ad that was just erased. With "a" and "b" kept and "b" both shown
  // and last prepared, "a" becomes the default; with only "b" kept, there is none.
  if (lastPreparedAdId == currentlyShowingAdId) {
    if (preparedAds.empty()) lastPreparedAdId.reset();
    else lastPreparedAdId = preparedAds.rbegin()->first;
  }
  currentlyShowingAdId.reset();
}

void AdInterstitialExecutor::onPaidEvent(const InterstitialAd& ad, const std::string& adUnitId, const AdValue& value) {
  // Both stay empty strings when the ad has no response info, so the payload keeps the same keys.
  std::string networkName;
  std::string impressionId;
  if (auto info = ad.responseInfo()) {
    if (info->loadedAdNetworkResponseInfo) networkName = info->loadedAdNetworkResponseInfo->adNetworkClassName;
    impressionId = info->responseIdentifier.value_or("");
  }
  send(InterstitialAdPluginEvents::AdImpression, AdMobPlugin::buildPaidEventData(adUnitId, value, networkName, impressionId));
}

void AdInterstitialExecutor::queueMediaTask(const std::shared_ptr<FullScreenAd>& ad, void (AdMobPlugin::*step)(ObjectIdentity)) {
  auto owner = plugin.lock();
  if (!owner) return;
  // The task holds the ad strongly, since finishShowing may drop the kept reference before it
  // runs, but the plugin only weakly.
  Task::onMain([weakOwner = std::weak_ptr<AdMobPlugin>(owner), ad, step] {
    if (auto owner = weakOwner.lock()) (owner.get()->*step)(ObjectIdentity(ad));
  });
}

void AdInterstitialExecutor::send(InterstitialAdPluginEvents event, const json& payload) {
  if (auto owner = plugin.lock()) owner->notifyListeners(rawValue(event), payload);
}
