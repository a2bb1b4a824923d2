#pragma once
// The mechanics every full-screen ad format shares: the loaded ads kept by ad unit identifier, the
// last prepared identifier, one ad of the format on screen at a time, the page's media suspended
// while it is, the full-screen callbacks and the paid event. The Format type supplies what differs:
//   Ad                        the SDK's ad kind, with a class-level load
//   Events                    the event enum (Loaded, FailedToLoad, Showed, FailedToShow,
//                             Dismissed, AdImpression), with rawValue
//   loadFailedLog             the text a load error's log line starts with
//   delegateLogPrefix         what the callbacks' log lines start with
//   refusesEmptyLoad(call)    a load with neither ad nor error: answers and says true, or says
//                             false to count it as loaded
//   beforeStoring(ad, call)   what is set on a loaded ad from the prepare call
//   refuseNotReady(call)      the answer when no ad is prepared under the identifier
//   present(executor, ad, rootViewController, call)   asks the ad to present and answers as the
//                             format does
// Everything but the paid-event handler runs on the main thread.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "AdMobPlugin/AdMobPlugin.h"
#include "platform/ads/FullScreenContentDelegate.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/ObjectIdentity.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/WeakReference.h"
#include "platform/runtime/PluginCall.h"

template <class Format>
class FullScreenAdExecutor : public FullScreenContentDelegate, public std::enable_shared_from_this<FullScreenAdExecutor<Format>> {
 public:
  using Ad = typename Format::Ad;
  using Events = typename Format::Events;

  // The owning plugin, set by initialize; events go out and web media is suspended only through it.
  WeakReference<AdMobPlugin> plugin;

  // The completion of a load started by the format's prepare method.
  void loadCompleted(std::shared_ptr<Ad> ad, ErrorPtr error, const CallPtr& call, const std::string& adUnitId);
  // The body of the format's show method.
  void show(const CallPtr& call);

  void adDidFailToPresentFullScreenContentWithError(const std::shared_ptr<FullScreenAd>& ad, const ErrorPtr& error) override;
  void adWillPresentFullScreenContent(const std::shared_ptr<FullScreenAd>& ad) override;
  void adDidDismissFullScreenContent(const std::shared_ptr<FullScreenAd>& ad) override;

  // Forgets the ad that was on screen.
  void finishShowing();

  // Sends the event through the plugin while it is there; nothing otherwise.
  void send(Events event, const json& payload);

 private:
  // The paid-event handler of a stored ad; runs where the SDK reports the value.
  void onPaidEvent(const Ad& ad, const std::string& adUnitId, const AdValue& value);
  // Runs the plugin's media step for the ad after the current callback has returned.
  void queueMediaTask(const std::shared_ptr<FullScreenAd>& ad, void (AdMobPlugin::*step)(ObjectIdentity));
  std::string delegateLine(const std::string& text) const { return std::string(Format::delegateLogPrefix) + " " + text; }

  std::map<std::string, std::shared_ptr<Ad>> preparedAds;
  std::optional<std::string> lastPreparedAdId;
  std::optional<std::string> currentlyShowingAdId;
};

template <class Format>
void FullScreenAdExecutor<Format>::loadCompleted(std::shared_ptr<Ad> ad, ErrorPtr error, const CallPtr& call, const std::string& adUnitId) {
  if (error) {
    SystemLog::write(std::string(Format::loadFailedLog) + error->localizedDescription);
    send(Events::FailedToLoad, json{{"code", error->code}, {"message", error->localizedDescription}});
    call->reject(error->localizedDescription, std::to_string(error->code), error);
    return;
  }
  if (!ad && Format::refusesEmptyLoad(call)) return;
  if (ad) {
    Format::beforeStoring(*ad, *call);
    ad->setFullScreenContentDelegate(this->shared_from_this());
    // Weak on both sides: the ad keeps its handler, and the executor keeps the ad.
    ad->setPaidEventHandler([executor = this->weak_from_this(), weakAd = std::weak_ptr<Ad>(ad), adUnitId](const AdValue& value) {
      auto self = executor.lock();
      auto paidAd = weakAd.lock();
      if (self && paidAd) self->onPaidEvent(*paidAd, adUnitId, value);
    });
    preparedAds[adUnitId] = std::move(ad);
    lastPreparedAdId = adUnitId;
  }
  send(Events::Loaded, json{{"adUnitId", adUnitId}});
  call->resolve(json{{"adUnitId", adUnitId}});
}

template <class Format>
void FullScreenAdExecutor<Format>::show(const CallPtr& call) {
  auto adUnitId = call->getString("adId");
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
    Format::refuseNotReady(call);
    return;
  }
  currentlyShowingAdId = *adUnitId;
  Format::present(*this, prepared->second, rootViewController, call);
}

template <class Format>
void FullScreenAdExecutor<Format>::adDidFailToPresentFullScreenContentWithError(const std::shared_ptr<FullScreenAd>& ad, const ErrorPtr& error) {
  queueMediaTask(ad, &AdMobPlugin::resumeWebMedia);
  finishShowing();
  const std::string description = error ? error->localizedDescription : std::string();
  SystemLog::write(delegateLine("Ad failed to present full screen content with error " + description + "."));
  send(Events::FailedToShow, json{{"code", 0}, {"message", description}});
}

template <class Format>
void FullScreenAdExecutor<Format>::adWillPresentFullScreenContent(const std::shared_ptr<FullScreenAd>& ad) {
  queueMediaTask(ad, &AdMobPlugin::suspendWebMedia);
  SystemLog::write(delegateLine("Ad did present full screen content."));
  send(Events::Showed, json::object());
}

template <class Format>
void FullScreenAdExecutor<Format>::adDidDismissFullScreenContent(const std::shared_ptr<FullScreenAd>& ad) {
  queueMediaTask(ad, &AdMobPlugin::resumeWebMedia);
  finishShowing();
  SystemLog::write(delegateLine("Ad did dismiss full screen content."));
  send(Events::Dismissed, json::object());
}

template <class Format>
void FullScreenAdExecutor<Format>::finishShowing() {
  if (!currentlyShowingAdId) return;
  // By identifier: an ad prepared under it while the shown one was on screen goes too.
  preparedAds.erase(*currentlyShowingAdId);
  if (lastPreparedAdId == currentlyShowingAdId) {
    if (preparedAds.empty()) lastPreparedAdId.reset();
    else lastPreparedAdId = preparedAds.rbegin()->first;
  }
  currentlyShowingAdId.reset();
}

template <class Format>
void FullScreenAdExecutor<Format>::send(Events event, const json& payload) {
  if (auto owner = plugin.lock()) owner->notifyListeners(rawValue(event), payload);
}

template <class Format>
void FullScreenAdExecutor<Format>::onPaidEvent(const Ad& ad, const std::string& adUnitId, const AdValue& value) {
  const auto [networkName, impressionId] = AdMobPlugin::paidEventSources(ad.responseInfo());
  send(Events::AdImpression, AdMobPlugin::buildPaidEventData(adUnitId, value, networkName, impressionId));
}

template <class Format>
void FullScreenAdExecutor<Format>::queueMediaTask(const std::shared_ptr<FullScreenAd>& ad, void (AdMobPlugin::*step)(ObjectIdentity)) {
  auto owner = plugin.lock();
  if (!owner) return;
  Task::onMain([weakOwner = std::weak_ptr<AdMobPlugin>(owner), ad, step] {
    if (auto owner = weakOwner.lock()) (owner.get()->*step)(ObjectIdentity(ad));
  });
}
