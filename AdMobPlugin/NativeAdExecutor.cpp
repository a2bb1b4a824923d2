#include "AdMobPlugin/NativeAdExecutor.h"

#include "AdMobPlugin/TrimmedText.h"
#include "platform/runtime/Bridge.h"

namespace {

const std::string kCancelled = "Native ad load was cancelled";
const std::string kSmallVideo = "Small native ad template does not support video ads; use Medium";

}  // namespace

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
  held += pending.count([&feedId = feed](const Pending& load) { return load.feedId == feedId; });
  if (held >= maxAdsPerFeed) {
    call->reject("At most three native ads can be active in a feed");
    return;
  }
  std::string templateName = call->getString("template").value_or("medium");
  json style = call->getObject("style").value_or(json::object());
  pending.add(ObjectIdentity(loader), Pending{loader, call, feed, session, *slot, std::move(templateName), std::move(style)});
  loader->setDelegate(shared_from_this());
  loader->loadRequest(request);
}

void NativeAdExecutor::adLoaderDidReceiveNativeAd(const std::shared_ptr<AdLoader>& loader, const std::shared_ptr<NativeAd>& ad) {
  auto entry = pending.take(ObjectIdentity(loader));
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
  states.insert_or_assign(StateKey{entry->feedId, entry->slotKey}, state);
  ad->setPaidEventHandler(
      [captured = PaidCapture{weak_from_this(), ad, state, entry->feedId, entry->slotKey, entry->sessionId, loader->adUnitID()}](
          const AdValue& value) { reportPaidEvent(value, captured); });
  send(NativeAdEvent::Loaded, nativeEventPayload(entry->feedId, entry->sessionId, entry->slotKey));
  entry->call->resolve();
}

void NativeAdExecutor::adLoaderDidFailToReceiveAdWithError(const std::shared_ptr<AdLoader>& loader, const ErrorPtr& error) {
  auto entry = pending.take(ObjectIdentity(loader));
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

void NativeAdExecutor::rejectCancelled(const std::vector<Pending>& loads) {
  for (const auto& load : loads) load.call->reject(kCancelled);
}

void NativeAdExecutor::cancelPending(const std::string& feedId, const std::string& slotKey) {
  // The session is not compared.
  rejectCancelled(pending.takeWhere([&](const Pending& load) { return load.feedId == feedId && load.slotKey == slotKey; }));
}

void NativeAdExecutor::detach(const State& state) {
  state.nativeAd->setDelegate(nullptr);
  state.nativeAd->setPaidEventHandler(nullptr);
  state.adView->setNativeAd(nullptr);
  state.clippingView->removeFromSuperview();
}

void NativeAdExecutor::removeState(StateKeyView key) {
  auto it = states.find(key);
  if (it == states.end()) return;
  auto node = states.extract(it);
  detach(*node.mapped());
}

void NativeAdExecutor::removeFeed(const std::string& feedId) {
  scrollTrackers.erase(feedId);
  rejectCancelled(pending.takeWhere([&](const Pending& load) { return load.feedId == feedId; }));
  std::vector<StateKey> keys;
  for (const auto& [key, state] : states)
    if (state->feedId == feedId) keys.push_back(key);
  for (const auto& key : keys) removeState(key);
}

void NativeAdExecutor::destroyAll() {
  scrollTrackers.clear();
  rejectCancelled(pending.takeWhere([](const Pending&) { return true; }));
  while (!states.empty()) removeState(states.begin()->first);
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
