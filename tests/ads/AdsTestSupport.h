#pragma once
// A device with one window scene whose key window's root is a bridge view controller: the runtime
// creates the ads plugin and registers it, as the app's runtime configuration says. Page calls go
// through the runtime's calling thread; the test thread is the main thread.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdMobPlugin/AdMobPlugin.h"
#include "platform/PlatformContext.h"
#include "platform/ads/AdsControl.h"
#include "platform/runtime/BridgeViewController.h"
#include "platform/runtime/RuntimeConfiguration.h"
#include "platform/runtime/RuntimeControl.h"
#include "platform/uikit/UIKitControl.h"
#include "platform/uikit/UIWindow.h"
#include "sim/PluginClasses.h"

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    addPluginClasses(PlatformContext::current().service<RuntimeConfiguration>());
    scene = UIKitControl::connectWindowScene();
    window = UIWindow::initWithWindowScene(scene);
    root = std::make_shared<BridgeViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    bridge = root->bridge();
  }

  std::shared_ptr<AdMobPlugin> plugin() const { return std::dynamic_pointer_cast<AdMobPlugin>(bridge->plugin("AdMob")); }

  // A page call on the runtime's calling thread; the device then runs until idle.
  CallPtr call(const std::string& id, const std::string& method, json options = json::object()) {
    auto c = RuntimeControl::dispatch(bridge, "AdMob", method, id, std::move(options));
    run();
    return c;
  }
  void run() { context.mainRunLoop().runUntilIdle(); }

  std::optional<CallAnswer> answer(const std::string& id) const { return RuntimeControl::callLog().answerOf(id); }
  bool answered(const std::string& id) const { return answer(id).has_value(); }
  // The data a call was resolved with; a test failure when it was not resolved.
  json resolved(const std::string& id) const {
    auto a = answer(id);
    if (!a || a->kind != CallAnswer::Kind::Resolved) {
      ADD_FAILURE() << id << " was not resolved";
      return json();
    }
    return a->data ? *a->data : json();
  }
  // The message a call was rejected with; a test failure when it was not rejected.
  std::string rejected(const std::string& id) const {
    auto a = answer(id);
    if (!a || a->kind != CallAnswer::Kind::Rejected) {
      ADD_FAILURE() << id << " was not rejected";
      return {};
    }
    return a->message;
  }

  // Records of one kind, as transcript lines without time.
  std::vector<json> lines(const std::string& kind) const {
    std::vector<json> out;
    for (const auto& r : context.recorder().all())
      if (r.kind == kind) out.push_back(r.line);
    return out;
  }
  std::vector<std::string> eventNames() const {
    std::vector<std::string> out;
    for (const auto& l : lines("event")) out.push_back(l["event"].get<std::string>());
    return out;
  }
  std::vector<std::string> logLines() const {
    std::vector<std::string> out;
    for (const auto& v : context.recorder().values("log")) out.push_back(v.get<std::string>());
    return out;
  }
  // The kinds of every record in order, for checking what came before what.
  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    for (const auto& r : context.recorder().all()) out.push_back(r.kind);
    return out;
  }

  // The id of the only load in flight.
  std::uint64_t onlyPendingLoad() const {
    auto loads = AdsControl::pendingLoads();
    EXPECT_EQ(loads.size(), 1u);
    return loads.empty() ? 0 : loads.front().id;
  }
  // Prepares an interstitial and lets its load deliver an ad; answers the ad's id.
  std::uint64_t prepared(const std::string& callId, json options = json::object(),
                         std::shared_ptr<const ResponseInfo> info = std::make_shared<ResponseInfo>()) {
    call(callId, "prepareInterstitial", std::move(options));
    const auto id = onlyPendingLoad();
    EXPECT_TRUE(AdsControl::loadSucceeds(id, std::move(info)));
    run();
    return id;
  }
  // The ad asked to present, oldest first.
  std::optional<AdPresentation> presentation() const {
    auto all = AdsControl::presentations();
    if (all.empty()) return std::nullopt;
    return all.front();
  }

  mutable PlatformContext context;
  std::shared_ptr<UIWindowScene> scene;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<BridgeViewController> root;
  std::shared_ptr<Bridge> bridge;
};
