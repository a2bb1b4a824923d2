// Where the page puts each loaded native ad of a feed: the body of updateNativeAdPlacements, which
// places the feed's ads in the web view's coordinates (static mode) or binds a scroll tracker that
// moves them with one of the page's scroll containers (tracked mode), and the placing of one ad.
// Main thread.
#include "AdMobPlugin/NativeAdExecutor.h"

namespace {

const std::string kCannotBind = "Cannot uniquely bind native ad scroll container";

}  // namespace

std::vector<NativeAdPlacementValue> NativeAdExecutor::validPlacements(const PluginCall& call, const std::string& feedId) {
  std::vector<NativeAdPlacementValue> valid;
  if (const auto placements = call.getArray("placements"))
    for (const auto& element : *placements)
      if (element.is_object())
        if (auto placement = placementValue(element, feedId)) valid.push_back(std::move(*placement));
  return valid;
}

// updateNativeAdPlacements.
void NativeAdExecutor::updatePlacements(const CallPtr& call) {
  // 1-2. The feed and its session, each a required string.
  const auto ids = requiredFeedAndSession(*call);
  if (!ids) return;
  const auto& [feed, session] = *ids;
  // 3. A feed not open under that session changes nothing.
  if (!feedSessions.isFeedActive(feed, session)) {
    call->resolve();
    return;
  }
  // 4. Nor does an update that is not newer than the feed's last accepted one. From here the
  // sequence is used up, whatever follows.
  if (!feedSessions.acceptSequence(feed, call->getInt("sequence").value_or(-1))) {
    call->resolve();
    return;
  }
  // 5. The feed's tracker ends.
  scrollTrackers.erase(feed);
  // 6. Every ad of the feed is hidden.
  hideFeed(feed);
  // 7. Tracked mode answers the call itself.
  if (bindScrollTracker(call, feed)) return;
  // 8. Static mode: each valid placement applied at once, in order.
  const auto webView = pluginWebView();
  for (const auto& placement : validPlacements(*call, feed)) applyPlacement(placement, webView.get());
  // 9. Answered once every placement is applied.
  call->resolve();
}

bool NativeAdExecutor::bindScrollTracker(const CallPtr& call, const std::string& feedId) {
  // 1. No scroll-container object: static mode.
  const auto container = call->getObject("scrollContainer");
  if (!container) return false;
  // 2-3. Without a valid placement no tracker is made and the container is not examined.
  auto kept = validPlacements(*call, feedId);
  if (kept.empty()) {
    call->resolve();
    return true;
  }
  // 4. The web view the container lies in.
  auto webView = pluginWebView();
  if (!webView) {
    call->reject(kCannotBind);
    return true;
  }
  // 5. The render callback holds the executor weakly.
  auto render = [executor = weak_from_this(), feedId](const std::vector<NativeAdPlacementValue>& placements) {
    renderTrackedPlacements(placements, executor, feedId);
  };
  // 6. The tracker, bound to the one scroll view that matches the container.
  auto tracker = NativeAdScrollTracker::make(*container, webView, std::move(kept), std::move(render));
  if (!tracker) {
    call->reject(kCannotBind);
    return true;
  }
  // 7. Stored under the feed and refreshed once, so the ads are placed before script hears back.
  scrollTrackers[feedId] = tracker;
  tracker->refreshPlacements();
  call->resolve();
  return true;
}

void NativeAdExecutor::renderTrackedPlacements(const std::vector<NativeAdPlacementValue>& placements,
                                               const std::weak_ptr<NativeAdExecutor>& executor, const std::string& feedId) {
  auto self = executor.lock();
  if (!self) return;
  // The whole feed is rendered again: hidden, then each placement applied in order.
  self->hideFeed(feedId);
  const auto webView = self->pluginWebView();
  for (const auto& placement : placements) self->applyPlacement(placement, webView.get());
}

void NativeAdExecutor::hideFeed(const std::string& feedId) {
  for (const auto& [key, state] : states)
    if (state->feedId == feedId) state->clippingView->setHidden(true);
}

// Whenever this stops early it changes nothing: the ad stays as its caller left it, and its
// generation is unchanged.
void NativeAdExecutor::applyPlacement(const NativeAdPlacementValue& placement, const WKWebView* webView) {
  // 1. The slot's loaded ad.
  auto it = states.find(stateKey(placement.feedId, placement.slotKey));
  if (it == states.end()) return;
  State& state = *it->second;
  // 2. A stale generation; an equal one is applied again.
  if (placement.generation < state.generation) return;
  // 3. The template's minimum size, inclusive. Written so that a NaN size stops too.
  const CGFloat minWidth = state.isSmall ? 120 : 144, minHeight = state.isSmall ? 120 : 300;
  if (!(CGRectGetWidth(placement.rect) >= minWidth) || !(CGRectGetHeight(placement.rect) >= minHeight)) return;
  // 4. The plugin's bridge's web view, which the caller looked up.
  if (!webView) return;
  // 5. The clipping view goes to the clip, moved into the web view's superview.
  const CGPoint webOrigin = webView->frame().origin;
  state.clippingView->setFrame(CGRectOffset(placement.clip, webOrigin.x, webOrigin.y));
  // 6. The ad view goes to the rect, relative to the clip.
  state.adView->setFrame(CGRectMake(CGRectGetMinX(placement.rect) - CGRectGetMinX(placement.clip),
                                    CGRectGetMinY(placement.rect) - CGRectGetMinY(placement.clip), CGRectGetWidth(placement.rect),
                                    CGRectGetHeight(placement.rect)));
  // 7. The ad's generation becomes the placement's.
  state.generation = placement.generation;
  // 8. Shown.
  state.clippingView->setHidden(false);
  // 9. Ads applied later lie above those applied earlier.
  if (auto superview = state.clippingView->superview()) superview->bringSubviewToFront(state.clippingView);
}
