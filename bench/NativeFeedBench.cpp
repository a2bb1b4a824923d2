// The native feed's tracked mode: one refresh of a feed with three ads after a content-offset change
// (the offset change, the render, three placements applied to their views), against a reference that
// does the refresh's required steps directly on the same views and against the bare rectangle
// arithmetic of the same refresh on plain rectangles; and binding a tracker under web views with more
// and more descendant views. Every refresh swept here applies all three ads. The refreshes report
// the heap allocations each makes ("allocations"). Informative only: nothing fails.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "AdMobPlugin/AdMobPlugin.h"
#include "AdMobPlugin/NativeAdScrollTracker.h"
#include "bench/AllocationCounter.h"
#include "platform/PlatformContext.h"
#include "platform/ads/NativeAdsControl.h"
#include "platform/runtime/BridgeViewController.h"
#include "platform/runtime/RuntimeConfiguration.h"
#include "platform/runtime/RuntimeControl.h"
#include "platform/uikit/UIKitControl.h"
#include "platform/uikit/UIWindow.h"
#include "platform/webkit/WebKitControl.h"
#include "sim/PluginClasses.h"

namespace {

json rect(double x, double y, double w, double h) { return {{"x", x}, {"y", y}, {"width", w}, {"height", h}}; }

// The feed's three placements, in the container's content coordinates (each its own clip), and the
// container's box in the web view: 600 points of content show at a time.
CGRect placementRect(int i) { return CGRectMake(16, 340.0 * i, 343, 320); }
const CGRect kContainerBox = CGRectMake(0, 100, 375, 600);

// The content offsets the refreshes sweep, over and over: from 100 to 296 every 7 points, where each
// of the three placements shows at least in part (below 80 the last lies wholly below the box, from
// 320 the first wholly above it).
double nextOffset(double y) { return y >= 296 ? 100 : y + 7; }

// A booted device with one feed of three loaded ads bound to a scroll container.
struct TrackedFeed {
  PlatformContext context;
  std::shared_ptr<BridgeViewController> root;
  std::shared_ptr<UIWindow> keepWindow;
  std::shared_ptr<UIScrollView> container;
  std::vector<std::uint64_t> ads;  // the ad of each slot, in slot order
  int calls = 0;

  TrackedFeed() {
    addPluginClasses(context.service<RuntimeConfiguration>());
    auto scene = UIKitControl::connectWindowScene();
    keepWindow = UIWindow::initWithWindowScene(scene);
    root = std::make_shared<BridgeViewController>();
    keepWindow->setRootViewController(root);
    keepWindow->makeKeyAndVisible();
    call("initialize", json::object());
    call("startNativeAdFeed", {{"feedId", "F"}, {"sessionId", "s"}});
    for (int i = 0; i < 3; ++i) {
      call("loadNativeAd", {{"feedId", "F"}, {"sessionId", "s"}, {"slotKey", slotKey(i)}, {"isTesting", true}});
      NativeAd::Assets assets;
      assets.headline = "Headline";
      const auto id = NativeAdsControl::pendingLoads().back().id;
      NativeAdsControl::deliverAd(id, assets);
      context.mainRunLoop().runUntilIdle();
      ads.push_back(id);
    }
    container = WebKitControl::addScrollContainer(*root->bridge()->webView(), kContainerBox, CGSize{375, 3000});
    call("updateNativeAdPlacements", {{"feedId", "F"},
                                      {"sessionId", "s"},
                                      {"sequence", 0},
                                      {"placements", placements()},
                                      {"scrollContainer",
                                       {{"rect", rect(0, 100, 375, 600)},
                                        {"clipRect", rect(0, 100, 375, 600)},
                                        {"contentWidth", 375},
                                        {"contentHeight", 3000}}}});
    context.recorder().clear();
  }

  static std::string slotKey(int i) { return "slot" + std::to_string(i); }
  static json placements() {
    json list = json::array();
    for (int i = 0; i < 3; ++i) {
      const CGRect r = placementRect(i);
      const json box = rect(r.origin.x, r.origin.y, r.size.width, r.size.height);
      list.push_back({{"visible", true}, {"feedId", "F"}, {"slotKey", slotKey(i)}, {"generation", 0}, {"rect", box}, {"clipRect", box}});
    }
    return list;
  }
  void call(const std::string& method, json options) {
    RuntimeControl::dispatch(root->bridge(), "AdMob", method, "bench" + std::to_string(++calls), std::move(options));
    context.mainRunLoop().runUntilIdle();
  }
  // The clipping view the ad of the slot lies in.
  std::shared_ptr<UIView> clippingView(int i) const { return NativeAdsControl::assetViews(ads[static_cast<std::size_t>(i)])->adView->superview(); }

  // Whether every offset of the sweep shows all three ads.
  bool sweepShowsEveryAd() {
    for (double y = 100; y <= 296; y += 7) {
      WebKitControl::scroll(*container, CGPoint{0, y});
      for (int i = 0; i < 3; ++i)
        if (clippingView(i)->isHidden()) return false;
    }
    return true;
  }
};

// Scrolls the feed's container through the sweep, one refresh an iteration, and reports the heap
// allocations each refresh made.
void sweep(benchmark::State& state, TrackedFeed& feed) {
  if (!feed.sweepShowsEveryAd()) state.SkipWithError("a refresh of the sweep left an ad out");
  double y = 100;
  const auto before = allocationsOnThisThread();
  for (auto _ : state) {
    y = nextOffset(y);
    WebKitControl::scroll(*feed.container, CGPoint{0, y});
  }
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocationsOnThisThread() - before), benchmark::Counter::kAvgIterations);
}

void trackedRefresh(benchmark::State& state) {
  TrackedFeed feed;
  sweep(state, feed);
}
BENCHMARK(trackedRefresh);

// What a tracked refresh must do, done directly on the same device's views, with nothing else: a
// content-offset observation whose handler reaches a weakly held tracker; the tracker's weakly held
// web view and scroll view; the check that the scroll view is still in the web view and the
// conversion of its bounds through its ancestors; the arithmetic; hiding the feed's ads; and for each
// placement shown, the lookup of its ad by key, the clipping view's and the ad view's frames, showing
// the clipping view and bringing it to the front.
struct ReferenceTracker {
  struct Slot {
    std::string feedId;
    std::shared_ptr<UIView> clippingView, adView;
  };
  struct Placement {
    std::string feedId, slotKey;
    CGRect rect, clip;
  };
  std::weak_ptr<WKWebView> webView;
  std::weak_ptr<UIScrollView> scrollView;
  CGRect clip;
  std::vector<Placement> placements;
  std::map<std::string, Slot> slots;
  std::shared_ptr<NSKeyValueObservation> observation;

  static std::string key(const std::string& feedId, const std::string& slotKey) {
    std::string k = feedId;
    k += '\0';
    k += slotKey;
    return k;
  }

  void refresh() {
    auto web = webView.lock();
    auto scroll = scrollView.lock();
    if (!web || !scroll || !scroll->isDescendantOfView(*web)) return;
    const CGRect s = scroll->convertRectToCoordinateSpace(scroll->bounds(), *web);
    const CGRect visible = CGRectIntersection(CGRectIntersection(clip, web->bounds()), s);
    const CGFloat dx = CGRectGetMinX(s) - scroll->contentOffset().x, dy = CGRectGetMinY(s) - scroll->contentOffset().y;
    for (const auto& [k, slot] : slots)
      if (slot.feedId == "F") slot.clippingView->setHidden(true);
    const CGPoint webOrigin = web->frame().origin;
    for (const auto& p : placements) {
      const CGRect moved = CGRectOffset(p.rect, dx, dy);
      const CGRect cut = CGRectIntersection(CGRectOffset(p.clip, dx, dy), visible);
      if (CGRectIsNull(cut) || CGRectIsEmpty(cut)) continue;
      auto it = slots.find(key(p.feedId, p.slotKey));
      if (it == slots.end()) continue;
      const Slot& slot = it->second;
      slot.clippingView->setFrame(CGRectOffset(cut, webOrigin.x, webOrigin.y));
      slot.adView->setFrame(CGRectMake(CGRectGetMinX(moved) - CGRectGetMinX(cut), CGRectGetMinY(moved) - CGRectGetMinY(cut), CGRectGetWidth(moved),
                                       CGRectGetHeight(moved)));
      slot.clippingView->setHidden(false);
      if (auto superview = slot.clippingView->superview()) superview->bringSubviewToFront(slot.clippingView);
    }
  }
};

void referenceRefresh(benchmark::State& state) {
  TrackedFeed feed;
  // A static update without placements ends the feed's own tracker (and hides its ads): only the
  // reference moves them from here on.
  feed.call("updateNativeAdPlacements", {{"feedId", "F"}, {"sessionId", "s"}, {"sequence", 1}, {"placements", json::array()}});
  if (feed.container->hasContentOffsetObservers()) state.SkipWithError("the feed's tracker still observes the container");
  auto reference = std::make_shared<ReferenceTracker>();
  reference->webView = feed.root->bridge()->webView();
  reference->scrollView = feed.container;
  reference->clip = kContainerBox;
  for (int i = 0; i < 3; ++i) {
    reference->placements.push_back({"F", TrackedFeed::slotKey(i), placementRect(i), placementRect(i)});
    const auto clippingView = feed.clippingView(i);
    reference->slots[ReferenceTracker::key("F", TrackedFeed::slotKey(i))] = {"F", clippingView, clippingView->subviews().front()};
  }
  reference->observation = feed.container->observeContentOffset(
      NSKeyValueObservingOptionNew, [weak = std::weak_ptr<ReferenceTracker>(reference)](UIScrollView&, const NSKeyValueObservedChange<CGPoint>&) {
        if (auto tracker = weak.lock()) tracker->refresh();
      });
  sweep(state, feed);
}
BENCHMARK(referenceRefresh);

// The same refresh's arithmetic alone: the container's visible box, the translation, and for each
// of three placements an offset rectangle and a clip cut to what is visible.
void refreshArithmetic(benchmark::State& state) {
  const CGRect box = kContainerBox, clip = box, webBounds = CGRectMake(0, 0, 390, 844);
  std::vector<std::pair<CGRect, CGRect>> placements;
  for (int i = 0; i < 3; ++i) placements.emplace_back(placementRect(i), placementRect(i));
  double y = 100;
  for (auto _ : state) {
    y = nextOffset(y);
    benchmark::DoNotOptimize(y);
    const CGRect visible = CGRectIntersection(CGRectIntersection(clip, webBounds), box);
    const CGFloat dx = CGRectGetMinX(box), dy = CGRectGetMinY(box) - y;
    for (const auto& [rect, placementClip] : placements) {
      CGRect moved = CGRectOffset(rect, dx, dy);
      CGRect cut = CGRectIntersection(CGRectOffset(placementClip, dx, dy), visible);
      const bool shown = !CGRectIsNull(cut) && !CGRectIsEmpty(cut);
      benchmark::DoNotOptimize(moved);
      benchmark::DoNotOptimize(cut);
      benchmark::DoNotOptimize(shown);
    }
  }
}
BENCHMARK(refreshArithmetic);

// Binding a tracker under a web view with that many descendant views (a tree ten wide), of which
// one in ten is a scroll view that does not match, and one container that does.
void bindTracker(benchmark::State& state) {
  PlatformContext context;
  auto scene = UIKitControl::connectWindowScene();
  auto window = UIWindow::initWithWindowScene(scene);
  auto webView = std::make_shared<WKWebView>();
  webView->setFrame(CGRectMake(0, 0, 390, 844));
  window->addSubview(webView);
  std::vector<std::shared_ptr<UIView>> level{webView};
  std::int64_t made = 0;
  while (made < state.range(0)) {
    std::vector<std::shared_ptr<UIView>> next;
    for (const auto& parent : level) {
      for (int i = 0; i < 10 && made < state.range(0); ++i, ++made) {
        std::shared_ptr<UIView> child =
            made % 10 == 0 ? std::make_shared<UIScrollView>(CGRectMake(0, 0, 10, 10)) : std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
        parent->addSubview(child);
        next.push_back(child);
      }
    }
    level = std::move(next);
  }
  WebKitControl::addScrollContainer(*webView, kContainerBox, CGSize{375, 3000});
  const json container = {{"rect", rect(0, 100, 375, 600)}, {"clipRect", rect(0, 100, 375, 600)}, {"contentWidth", 375}, {"contentHeight", 3000}};
  std::vector<NativeAdPlacementValue> placements{{"F", "a", 0, CGRectMake(0, 0, 343, 320), CGRectMake(0, 0, 343, 320)}};
  for (auto _ : state) {
    auto tracker = NativeAdScrollTracker::make(container, webView, placements, [](const std::vector<NativeAdPlacementValue>&) {});
    if (!tracker) state.SkipWithError("the container did not bind");
    benchmark::DoNotOptimize(tracker);
  }
}
BENCHMARK(bindTracker)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
