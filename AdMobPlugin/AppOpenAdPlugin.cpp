/*
 * Carries each script call to the main queue, hands loads and shows to the ad unit's
 * AppOpenAdManager, and turns the callback that ends one into an event followed by the call's
 * answer. A load creates or reuses a manager in preparedManagers and, on success, makes its ad
 * unit the default for calls that give no adId. A show needs a manager that holds an ad, and the
 * manager is dropped once that ad has closed or is no longer held. An ad unit therefore has to be
 * loaded again before it can be shown again.
 */
#include "AdMobPlugin/AppOpenAdPlugin.h"

#include "AdMobPlugin/AdMobPlugin.h"
#include "AdMobPlugin/AppOpenAdPluginEvents.h"
#include "platform/dispatch/DispatchQueue.h"

namespace {

const std::string kLoadFailed = "Failed to load App Open Ad";
const std::string kShowFailed = "Failed to show App Open Ad";

json failurePayload(const std::string& message) { return json{{"code", 0}, {"message", message}}; }

}  // namespace

void AppOpenAdPlugin::loadAppOpen(const CallPtr& call, Notify notify) {
  const auto adUnitId = call->getString("adId");
  // Answered on the calling thread before anything is queued, and with a rejection only: no
  // FailedToLoad event goes out.
  if (!adUnitId) {
    call->reject("adId is required");
    return;
  }
  DispatchQueue::main().async([self = shared_from_this(), call, adUnitId = *adUnitId, notify = std::move(notify)] {
    self->loadOnMain(call, adUnitId, notify);
  });
}

void AppOpenAdPlugin::loadOnMain(const CallPtr& call, const std::string& adUnitId, const Notify& notify) {
  // For a new ad unit operator[] inserts a null pointer, which the next line fills; for a known
  // one the existing manager is used again.
  auto& entry = preparedManagers[adUnitId];
  if (!entry) entry = std::make_shared<AppOpenAdManager>(adUnitId);
  // A copy, since entry refers into the map: the manager stays alive through loadAd even if its
  // map entry is erased meanwhile.
  const auto manager = entry;
  manager->loadAd(
      [self = shared_from_this(), adUnitId, notify, call] {
        // Set before the event and the answer, so a show without adId that follows either of them
        // finds this ad unit.
        self->lastPreparedAdId = adUnitId;
        notify(rawValue(AppOpenAdPluginEvents::Loaded), json{{"adUnitId", adUnitId}});
        call->resolve(json{{"adUnitId", adUnitId}});
      },
      [notify, call](ErrorPtr error) {
        // The error's own code is not passed on: app-open failures always say 0.
        const std::string message = error ? error->localizedDescription : kLoadFailed;
        notify(rawValue(AppOpenAdPluginEvents::FailedToLoad), failurePayload(message));
        call->reject(message);
      },
      [adUnitId, notify](std::int64_t valueMicros, const std::string& currencyCode, int precision, const std::string& networkName,
                         const std::string& impressionId) {
        notify(rawValue(AppOpenAdPluginEvents::AdImpression),
               AdMobPlugin::buildPaidEventData(adUnitId, valueMicros, currencyCode, precision, networkName, impressionId));
      });
}

void AppOpenAdPlugin::showAppOpen(const CallPtr& call, GetRootViewController getRootViewController, Notify notify) {
  // Only adId is read here; the fallback to lastPreparedAdId waits for the main queue, where that
  // field is written.
  DispatchQueue::main().async([self = shared_from_this(), call, adId = call->getString("adId"),
                               getRootViewController = std::move(getRootViewController), notify = std::move(notify)] {
    self->showOnMain(call, adId, getRootViewController, notify);
  });
}

void AppOpenAdPlugin::showOnMain(const CallPtr& call, const std::optional<std::string>& adId, const GetRootViewController& getRootViewController,
                                 const Notify& notify) {
  // An adId that was given is never replaced by the default: if it has no loaded ad the call is
  // rejected, even when another ad unit is ready.
  const auto adUnitId = adId ? adId : lastPreparedAdId;
  if (!adUnitId) {
    call->reject("No ad prepared");
    return;
  }
  if (!isLoaded(adUnitId)) {
    call->reject("App Open Ad is not loaded");
    return;
  }
  // at() cannot throw here, because isLoaded has just found the entry and nothing in between
  // changes the map.
  const auto manager = preparedManagers.at(*adUnitId);
  const auto rootViewController = getRootViewController();
  // Nothing has been used up yet: the manager keeps its ad, and a later show can still present it.
  if (!rootViewController) {
    call->reject("No rootViewController");
    return;
  }
  // The call is answered when the ad leaves the screen or fails to reach it.
  manager->presentIfReady(
      rootViewController, [notify] { notify(rawValue(AppOpenAdPluginEvents::Opened), json::object()); },
      [self = shared_from_this(), adUnitId = *adUnitId, notify, call] {
        // Dropped before Closed is sent, so a listener that asks at once no longer finds the ended
        // ad unit prepared.
        self->dropManager(adUnitId);
        notify(rawValue(AppOpenAdPluginEvents::Closed), json::object());
        call->resolve();
      },
      [self = shared_from_this(), manager, adUnitId = *adUnitId, notify, call](ErrorPtr error) {
        // Refused because the ad is on screen, the manager keeps its ad and stays.
        if (!manager->hasLoadedAd()) self->dropManager(adUnitId);
        const std::string message = error ? error->localizedDescription : kShowFailed;
        notify(rawValue(AppOpenAdPluginEvents::FailedToShow), failurePayload(message));
        call->reject(message);
      });
}

void AppOpenAdPlugin::isAppOpenLoaded(const CallPtr& call) {
  DispatchQueue::main().async([self = shared_from_this(), call, adId = call->getString("adId")] {
    call->resolve(json{{"value", self->isLoaded(adId ? adId : self->lastPreparedAdId)}});
  });
}

// False for no identifier, for an unknown ad unit, and for a manager whose load failed or has not
// ended.
bool AppOpenAdPlugin::isLoaded(const std::optional<std::string>& adUnitId) const {
  if (!adUnitId) return false;
  const auto it = preparedManagers.find(*adUnitId);
  return it != preparedManagers.end() && it->second->hasLoadedAd();
}

void AppOpenAdPlugin::dropManager(const std::string& adUnitId) {
  preparedManagers.erase(adUnitId);
  // An empty lastPreparedAdId also differs from any string, so this returns then too.
  if (lastPreparedAdId != adUnitId) return;
  // Ad units whose load failed or is still running hold no ad and are passed over.
  lastPreparedAdId.reset();
  // The map is ordered by identifier, so the pick is the first in that order, not the latest
  // loaded. With "b", "a" and "c" loaded in turn, dropping "c" picks "a".
  for (const auto& [candidate, manager] : preparedManagers) {
    if (manager->hasLoadedAd()) {
      lastPreparedAdId = candidate;
      break;
    }
  }
}
