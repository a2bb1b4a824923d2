#include "AdMobPlugin/NativeAdExecutor.h"

#include "AdMobPlugin/TrimmedText.h"
#include "platform/runtime/Bridge.h"

namespace {

const std::string kCancelled = "Native ad load was cancelled";
const std::string kCannotBind = "Cannot uniquely bind native ad scroll container";
const std::string kSmallVideo = "Small native ad template does not support video ads; use Medium";

}  // namespace

std::string stateKey(const std::string& feedId, const std::string& slotKey) {
  std::string key = feedId;
  key += '\0';
  key += slotKey;
  return key;
}

std::optional<std::string> requiredString(PluginCall& call, const std::string& key) {
  if (const auto value = call.getString(key)) {
    std::string trimmed = trimmedWhitespaceAndNewlines(*value);
    if (!trimmed.empty()) return trimmed;
  }
  call.reject(key + " must not be empty");
  return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> requiredFeedAndSession(PluginCall& call) {
  auto feed = requiredString(call, "feedId");
  if (!feed) return std::nullopt;
  auto session = requiredString(call, "sessionId");
  if (!session) return std::nullopt;
  return std::pair{std::move(*feed), std::move(*session)};
}

json nativeEventPayload(const std::string& feedId, const std::string& sessionId, const std::string& slotKey) {
  return json{{"feedId", feedId}, {"sessionId", sessionId}, {"slotKey", slotKey}};
}

void NativeAdExecutor::startNativeAdFeed(const CallPtr& call) {
  const auto ids = requiredFeedAndSession(*call);
  if (!ids) return;
  const auto& [feed, session] = *ids;
  // A feed restarted under another session loses its tracker, its loads and its ads; under the same
  // session it keeps them.
  if (!feedSessions.isFeedActive(feed, session)) removeFeed(feed);
  if (feedSessions.beginFeed(feed, session))
    call->resolve();
  else
    call->reject("At most two native ad feeds can be active");
}

void NativeAdExecutor::destroyNativeAdFeed(const CallPtr& call) {
  const auto ids = requiredFeedAndSession(*call);
  if (!ids) return;
  const auto& [feed, session] = *ids;
  if (feedSessions.isFeedActive(feed, session)) {
    removeFeed(feed);
    feedSessions.sessions.erase(feed);
    feedSessions.placementSequences.erase(feed);
  }
  call->resolve();
}

void NativeAdExecutor::removeNativeAd(const CallPtr& call) {
  const auto ids = requiredFeedAndSession(*call);
  if (!ids) return;
  const auto& [feed, session] = *ids;
  const auto slot = requiredString(*call, "slotKey");
  if (!slot) return;
  if (feedSessions.isFeedActive(feed, session)) {
    cancelPending(feed, *slot);
    removeState(stateKey(feed, *slot));
  }
  call->resolve();
}

void NativeAdExecutor::startNativeAdLoad(const CallPtr& call, const std::shared_ptr<AdRequest>& request) {
  const auto ids = requiredFeedAndSession(*call);
  if (!ids) return;
  const auto& [feed, session] = *ids;
  const auto slot = requiredString(*call, "slotKey");
  if (!slot) return;
  if (!feedSessions.isFeedActive(feed, session)) {
    call->reject("Native ad feed session is no longer active");
    return;
  }
  std::string adUnitId;
  if (call->getBool("isTesting").value_or(false)) {
    adUnitId = AdMobPlugin::nativeTestAdUnitId;
  } else {
    const auto adId = requiredString(*call, "adId");
    if (!adId) return;
    adUnitId = *adId;
  }
  auto owner = plugin.lock();
  auto loader = std::make_shared<AdLoader>(adUnitId, owner ? owner->findRootViewController() : nullptr,
                                           std::vector<AdLoaderAdType>{AdLoaderAdType::Native}, std::vector<AdLoaderOptions>{});
  // The slot's previous ad and load go before the limit is counted, so a feed's own slot is never
  // refused.
  removeState(stateKey(feed, *slot));
  cancelPending(feed, *slot);
  std::int64_t held = 0;
  for (const auto& [key, state] : states)
    if (state->feedId == feed) ++held;
  for (const auto& [identity, load] : pending)
    if (load.feedId == feed) ++held;
  if (held >= maxAdsPerFeed) {
    call->reject("At most three native ads can be active in a feed");
    return;
  }
  std::string templateName = call->getString("template").value_or("medium");
  json style = call->getObject("style").value_or(json::object());
  pending.emplace_back(ObjectIdentity(loader), Pending{loader, call, feed, session, *slot, std::move(templateName), std::move(style)});
  loader->setDelegate(shared_from_this());
  loader->loadRequest(request);
}

void NativeAdExecutor::adLoaderDidReceiveNativeAd(const std::shared_ptr<AdLoader>& loader, const std::shared_ptr<NativeAd>& ad) {
  auto entry = takePending(ObjectIdentity(loader));
  if (!entry) return;  // cancelled: the ad is dropped
  const bool isSmall = entry->templateName == "small";
  if (isSmall && ad->mediaContent() && ad->mediaContent()->hasVideoContent) {
    json payload = nativeEventPayload(entry->feedId, entry->sessionId, entry->slotKey);
    payload["code"] = -1;
    payload["message"] = kSmallVideo;
    send(NativeAdEvent::FailedToLoad, payload);
    entry->call->reject(kSmallVideo, "-1");
    return;
  }
  ad->setDelegate(shared_from_this());
  auto adView = PluginNativeAdView::make(ad, entry->templateName, entry->style);
  auto clippingView = std::make_shared<UIView>(CGRectZero);
  clippingView->setClipsToBounds(true);
  clippingView->setHidden(true);
  clippingView->addSubview(adView);

  auto webView = pluginWebView();
  auto container = webView ? webView->superview() : nullptr;
  if (!container) {
    ad->setDelegate(nullptr);
    entry->call->reject("AdMob WebView is unavailable");
    return;
  }
  container->addSubview(clippingView);  // above the web view
  auto state = std::make_shared<State>(entry->feedId, isSmall, entry->sessionId, entry->slotKey, ad, adView, clippingView);
  states[stateKey(entry->feedId, entry->slotKey)] = state;
  ad->setPaidEventHandler(
      [captured = PaidCapture{weak_from_this(), ad, state, entry->feedId, entry->slotKey, entry->sessionId, loader->adUnitID()}](
          const AdValue& value) { reportPaidEvent(value, captured); });
  send(NativeAdEvent::Loaded, nativeEventPayload(entry->feedId, entry->sessionId, entry->slotKey));
  entry->call->resolve();
}

void NativeAdExecutor::adLoaderDidFailToReceiveAdWithError(const std::shared_ptr<AdLoader>& loader, const ErrorPtr& error) {
  auto entry = takePending(ObjectIdentity(loader));
  if (!entry) return;
  const long code = error ? error->code : 0;
  const std::string message = error ? error->localizedDescription : std::string();
  json payload = nativeEventPayload(entry->feedId, entry->sessionId, entry->slotKey);
  payload["code"] = code;
  payload["message"] = message;
  send(NativeAdEvent::FailedToLoad, payload);
  entry->call->reject(message, std::to_string(code), error);
}

void NativeAdExecutor::nativeAdDidRecordClick(const std::shared_ptr<NativeAd>& ad) { notifyAdEvent(NativeAdEvent::Clicked, ad); }
void NativeAdExecutor::nativeAdDidRecordImpression(const std::shared_ptr<NativeAd>& ad) { notifyAdEvent(NativeAdEvent::Impression, ad); }
void NativeAdExecutor::nativeAdWillPresentScreen(const std::shared_ptr<NativeAd>& ad) { notifyAdEvent(NativeAdEvent::Opened, ad); }
void NativeAdExecutor::nativeAdDidDismissScreen(const std::shared_ptr<NativeAd>& ad) { notifyAdEvent(NativeAdEvent::Closed, ad); }

void NativeAdExecutor::notifyAdEvent(NativeAdEvent kind, const std::shared_ptr<NativeAd>& ad) {
  for (const auto& [key, state] : states) {
    if (state->nativeAd != ad) continue;
    send(kind, nativeEventPayload(state->feedId, state->sessionId, state->slotKey));
    return;
  }
}

void NativeAdExecutor::reportPaidEvent(const AdValue& value, const PaidCapture& captured) {
  auto executor = captured.executor.lock();
  auto ad = captured.ad.lock();
  auto state = captured.state.lock();
  if (!executor || !ad || !state) return;
  // Only an ad that still holds its slot reports.
  auto it = executor->states.find(stateKey(captured.feedId, captured.slotKey));
  if (it == executor->states.end() || it->second != state) return;
  const auto [networkName, impressionId] = AdMobPlugin::paidEventSources(ad->responseInfo());
  json payload = nativeEventPayload(captured.feedId, captured.sessionId, captured.slotKey);
  const json paid = AdMobPlugin::buildPaidEventData(captured.adUnitId, value, networkName, impressionId);
  for (const auto& [key, entry] : paid.items()) payload[key] = entry;
  executor->send(NativeAdEvent::Paid, payload);
}

std::optional<NativeAdExecutor::Pending> NativeAdExecutor::takePending(ObjectIdentity loader) {
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    if (it->first != loader) continue;
    Pending entry = std::move(it->second);
    pending.erase(it);
    return entry;
  }
  return std::nullopt;
}

void NativeAdExecutor::cancel(ObjectIdentity loader) {
  // The SDK's load goes on; its outcome finds no entry and is ignored.
  if (auto entry = takePending(loader)) entry->call->reject(kCancelled);
}

void NativeAdExecutor::cancelPending(const std::string& feedId, const std::string& slotKey) {
  std::vector<ObjectIdentity> matching;
  for (const auto& [identity, load] : pending)
    if (load.feedId == feedId && load.slotKey == slotKey) matching.push_back(identity);
  for (const auto identity : matching) cancel(identity);
}

void NativeAdExecutor::detach(const State& state) {
  state.nativeAd->setDelegate(nullptr);
  state.nativeAd->setPaidEventHandler(nullptr);
  state.adView->setNativeAd(nullptr);
  state.clippingView->removeFromSuperview();
}

void NativeAdExecutor::removeState(const std::string& key) {
  auto node = states.extract(key);
  if (node) detach(*node.mapped());
}

void NativeAdExecutor::removeFeed(const std::string& feedId) {
  scrollTrackers.erase(feedId);
  std::vector<ObjectIdentity> loads;
  for (const auto& [identity, load] : pending)
    if (load.feedId == feedId) loads.push_back(identity);
  for (const auto identity : loads) cancel(identity);
  std::vector<std::string> keys;
  for (const auto& [key, state] : states)
    if (state->feedId == feedId) keys.push_back(key);
  for (const auto& key : keys) removeState(key);
}

void NativeAdExecutor::destroyAll() {
  scrollTrackers.clear();
  for (const auto& [identity, load] : pending) load.call->reject(kCancelled);
  while (!states.empty()) removeState(states.begin()->first);
  pending.clear();
  feedSessions.sessions.clear();
  feedSessions.placementSequences.clear();
}

std::shared_ptr<WKWebView> NativeAdExecutor::pluginWebView() const {
  auto owner = plugin.lock();
  auto bridge = owner ? owner->bridge() : nullptr;
  return bridge ? bridge->webView() : nullptr;
}

void NativeAdExecutor::send(NativeAdEvent event, const json& payload) {
  if (auto owner = plugin.lock()) owner->notifyListeners(rawValue(event), payload);
}

// Placements.

std::vector<NativeAdPlacementValue> NativeAdExecutor::validPlacements(const PluginCall& call, const std::string& feedId) {
  std::vector<NativeAdPlacementValue> valid;
  if (const auto placements = call.getArray("placements"))
    for (const auto& element : *placements)
      if (element.is_object())
        if (auto placement = placementValue(element, feedId)) valid.push_back(std::move(*placement));
  return valid;
}

void NativeAdExecutor::updatePlacements(const CallPtr& call) {
  const auto ids = requiredFeedAndSession(*call);
  if (!ids) return;
  const auto& [feed, session] = *ids;
  if (!feedSessions.isFeedActive(feed, session)) {
    call->resolve();
    return;
  }
  if (!feedSessions.acceptSequence(feed, call->getInt("sequence").value_or(-1))) {
    call->resolve();
    return;
  }
  // From here the sequence is used up, whatever follows.
  scrollTrackers.erase(feed);
  hideFeed(feed);
  if (bindScrollTracker(call, feed)) return;
  for (const auto& placement : validPlacements(*call, feed)) applyPlacement(placement);
  call->resolve();
}

bool NativeAdExecutor::bindScrollTracker(const CallPtr& call, const std::string& feedId) {
  const auto container = call->getObject("scrollContainer");
  if (!container) return false;
  auto kept = validPlacements(*call, feedId);
  if (kept.empty()) {
    call->resolve();
    return true;
  }
  auto webView = pluginWebView();
  if (!webView) {
    call->reject(kCannotBind);
    return true;
  }
  auto render = [executor = weak_from_this(), feedId](const std::vector<NativeAdPlacementValue>& placements) {
    renderTrackedPlacements(placements, executor, feedId);
  };
  auto tracker = NativeAdScrollTracker::make(*container, webView, std::move(kept), std::move(render));
  if (!tracker) {
    call->reject(kCannotBind);
    return true;
  }
  scrollTrackers[feedId] = tracker;
  // The ads are placed before script hears back.
  tracker->refreshPlacements();
  call->resolve();
  return true;
}

void NativeAdExecutor::renderTrackedPlacements(const std::vector<NativeAdPlacementValue>& placements,
                                               const std::weak_ptr<NativeAdExecutor>& executor, const std::string& feedId) {
  auto self = executor.lock();
  if (!self) return;
  self->hideFeed(feedId);
  for (const auto& placement : placements) self->applyPlacement(placement);
}

void NativeAdExecutor::hideFeed(const std::string& feedId) {
  for (const auto& [key, state] : states)
    if (state->feedId == feedId) state->clippingView->setHidden(true);
}

void NativeAdExecutor::applyPlacement(const NativeAdPlacementValue& placement) {
  auto it = states.find(stateKey(placement.feedId, placement.slotKey));
  if (it == states.end()) return;
  State& state = *it->second;
  if (placement.generation < state.generation) return;
  const CGFloat minWidth = state.isSmall ? 120 : 144, minHeight = state.isSmall ? 120 : 300;
  // Written so that a NaN size stops too.
  if (!(CGRectGetWidth(placement.rect) >= minWidth) || !(CGRectGetHeight(placement.rect) >= minHeight)) return;
  auto webView = pluginWebView();
  if (!webView) return;
  const CGPoint webOrigin = webView->frame().origin;
  state.clippingView->setFrame(CGRectOffset(placement.clip, webOrigin.x, webOrigin.y));
  state.adView->setFrame(CGRectMake(CGRectGetMinX(placement.rect) - CGRectGetMinX(placement.clip),
                                    CGRectGetMinY(placement.rect) - CGRectGetMinY(placement.clip), CGRectGetWidth(placement.rect),
                                    CGRectGetHeight(placement.rect)));
  state.generation = placement.generation;
  state.clippingView->setHidden(false);
  if (auto superview = state.clippingView->superview()) superview->bringSubviewToFront(state.clippingView);
}
