// The native feed's tracked mode: one refresh of a feed with three ads after a content-offset change
// (the offset change, the render, three placements applied to their views), against the bare
// rectangle arithmetic of the same refresh on plain rectangles; and binding a tracker under web
// views with more and more descendant views. Informative only: nothing fails.
#include <benchmark/benchmark.h>

#include <vector>

#include "AdMobPlugin/AdMobPlugin.h"
#include "AdMobPlugin/NativeAdScrollTracker.h"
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

// A booted device with one feed of three loaded ads bound to a scroll container.
struct TrackedFeed {
  PlatformContext context;
  std::shared_ptr<BridgeViewController> root;
  std::shared_ptr<UIScrollView> container;

  TrackedFeed() {
    addPluginClasses(context.service<RuntimeConfiguration>());
    auto scene = UIKitControl::connectWindowScene();
    auto window = UIWindow::initWithWindowScene(scene);
    root = std::make_shared<BridgeViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    keepWindow = window;
    auto bridge = root->bridge();
    call(bridge, "initialize", json::object());
    call(bridge, "startNativeAdFeed", {{"feedId", "F"}, {"sessionId", "s"}});
    json placements = json::array();
    for (int i = 0; i < 3; ++i) {
      const std::string slot = "slot" + std::to_string(i);
      call(bridge, "loadNativeAd", {{"feedId", "F"}, {"sessionId", "s"}, {"slotKey", slot}, {"isTesting", true}});
      NativeAd::Assets assets;
      assets.headline = "Headline";
      NativeAdsControl::deliverAd(NativeAdsControl::pendingLoads().back().id, assets);
      context.mainRunLoop().runUntilIdle();
      placements.push_back({{"visible", true}, {"feedId", "F"}, {"slotKey", slot}, {"generation", 0},
                            {"rect", rect(16, 340.0 * i, 343, 320)}, {"clipRect", rect(16, 340.0 * i, 343, 320)}});
    }
    container = WebKitControl::addScrollContainer(*bridge->webView(), CGRectMake(0, 100, 375, 600), CGSize{375, 3000});
    call(bridge, "updateNativeAdPlacements",
         {{"feedId", "F"}, {"sessionId", "s"}, {"sequence", 0}, {"placements", placements},
          {"scrollContainer", {{"rect", rect(0, 100, 375, 600)}, {"clipRect", rect(0, 100, 375, 600)}, {"contentWidth", 375}, {"contentHeight", 3000}}}});
    context.recorder().clear();
  }
  void call(const std::shared_ptr<Bridge>& bridge, const std::string& method, json options) {
    RuntimeControl::dispatch(bridge, "AdMob", method, "bench" + std::to_string(++calls), std::move(options));
    context.mainRunLoop().runUntilIdle();
  }
  std::shared_ptr<UIWindow> keepWindow;
  int calls = 0;
};

void trackedRefresh(benchmark::State& state) {
  TrackedFeed feed;
  double y = 0;
  for (auto _ : state) {
    y = y >= 1000 ? 0 : y + 7;
    WebKitControl::scroll(*feed.container, CGPoint{0, y});
  }
}
BENCHMARK(trackedRefresh);

// The same refresh's arithmetic alone: the container's visible box, the translation, and for each
// of three placements an offset rectangle and a clip cut to what is visible.
void refreshArithmetic(benchmark::State& state) {
  const CGRect box = CGRectMake(0, 100, 375, 600), clip = box, webBounds = CGRectMake(0, 0, 390, 844);
  std::vector<std::pair<CGRect, CGRect>> placements;
  for (int i = 0; i < 3; ++i) placements.emplace_back(CGRectMake(16, 340.0 * i, 343, 320), CGRectMake(16, 340.0 * i, 343, 320));
  double y = 0;
  for (auto _ : state) {
    y = y >= 1000 ? 0 : y + 7;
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
  WebKitControl::addScrollContainer(*webView, CGRectMake(0, 100, 375, 600), CGSize{375, 3000});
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
