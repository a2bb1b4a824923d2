// The plugin front: identity and method table, ad unit identifiers and requests, the root view
// controller, the paid-event payload, the web-media count, the main-queue hop, and its release.
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "AdMobPlugin/AdMobPlugin.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/SystemLog.h"
#include "platform/webkit/WebKitControl.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

// The ad unit expected whenever the options give no string for "adId", or when "isTesting" is
// true.
const std::string kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";

class AdMobPluginTest : public AdsTest {};

TEST_F(AdMobPluginTest, RuntimeCreatesAndRegistersItUnderAdMobWithItsMethodTableInOrder) {
  auto plugin = this->plugin();
  ASSERT_TRUE(plugin);
  EXPECT_EQ(plugin->identifier(), "AdMob");
  EXPECT_EQ(plugin->jsName(), "AdMob");
  std::vector<std::string> names;
  for (const auto& method : plugin->pluginMethods()) {
    names.push_back(method.name);
    EXPECT_EQ(method.returnType, "promise") << method.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"initialize", "trackingAuthorizationStatus", "requestConsentInfo",
                                             "showPrivacyOptionsForm", "requestTrackingAuthorization", "showConsentForm",
                                             "resetConsentInfo", "setApplicationMuted", "setApplicationVolume", "showBanner",
                                             "resumeBanner", "hideBanner", "removeBanner", "startNativeAdFeed",
                                             "destroyNativeAdFeed", "loadNativeAd", "updateNativeAdPlacements", "removeNativeAd", "prepareInterstitial",
                                             "showInterstitial", "prepareRewardVideoAd", "showRewardVideoAd",
                                             "prepareRewardInterstitialAd", "showRewardInterstitialAd", "loadAppOpen", "showAppOpen", "isAppOpenLoaded"}));
  EXPECT_EQ(names.size(), 27u);
}

TEST_F(AdMobPluginTest, BothInitialisersGiveTheSameIdentityAndTable) {
  AdMobPlugin plain;
  AdMobPlugin withBridge(bridge, "AdMob", "AdMob");
  EXPECT_EQ(withBridge.bridge(), bridge);
  EXPECT_EQ(plain.pluginMethods().size(), withBridge.pluginMethods().size());
  EXPECT_EQ(plain.jsName(), withBridge.jsName());
}

TEST_F(AdMobPluginTest, ResolvesTheAdUnitOfALoad) {
  struct Case {
    const char* name;
    json options;
    std::string adUnitId;
  };
  // The default unit replaces an "adId" that is missing or not a string, but an empty string is
  // passed on as it is. "isTesting" overrides the given unit only as a real boolean: the text
  // "true" leaves "real/1" in place.
  const std::vector<Case> cases = {
      {"adId missing", json::object(), kTestInterstitial},
      {"adId given", {{"adId", "real/1"}}, "real/1"},
      {"adId empty", {{"adId", ""}}, ""},
      {"adId a number", {{"adId", 5}}, kTestInterstitial},
      {"isTesting true", {{"adId", "real/1"}, {"isTesting", true}}, kTestInterstitial},
      {"isTesting false", {{"adId", "real/1"}, {"isTesting", false}}, "real/1"},
      {"isTesting not a boolean", {{"adId", "real/1"}, {"isTesting", "true"}}, "real/1"},
  };
  int n = 0;
  for (const auto& c : cases) {
    call("c" + std::to_string(n++), "prepareInterstitial", c.options);
    // No load is completed in this loop, so the loads pile up and the last one belongs to the
    // current case.
    auto loads = AdsControl::pendingLoads();
    ASSERT_FALSE(loads.empty()) << c.name;
    EXPECT_EQ(loads.back().adUnitId, c.adUnitId) << c.name;
    EXPECT_EQ(loads.back().format, "interstitial") << c.name;
  }
}

TEST_F(AdMobPluginTest, AsksForNonPersonalisedAdsOnlyWhenNpaIsTrue) {
  struct Case {
    const char* name;
    json options;
    bool extras;
  };
  // Only the boolean true asks for non-personalised ads. The text "true" and the number 1 are
  // treated like a missing field.
  const std::vector<Case> cases = {
      {"npa missing", json::object(), false},
      {"npa false", {{"npa", false}}, false},
      {"npa true", {{"npa", true}}, true},
      {"npa a string", {{"npa", "true"}}, false},
      {"npa a number", {{"npa", 1}}, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    call("c" + std::to_string(n++), "prepareInterstitial", c.options);
    const auto request = AdsControl::pendingLoads().back().request;
    ASSERT_TRUE(request) << c.name;
    if (!c.extras) {
      EXPECT_TRUE(request->adNetworkExtras().empty()) << c.name;
      // A request without extras has no first element for the checks below to read.
      continue;
    }
    ASSERT_EQ(request->adNetworkExtras().size(), 1u) << c.name;
    // The flag reaches the ad network as the text "1", not as a boolean.
    EXPECT_EQ(request->adNetworkExtras()[0]->additionalParameters, (std::map<std::string, std::string>{{"npa", "1"}})) << c.name;
  }
}

// An application delegate whose window the test decides.
class DelegateWithWindow : public UIApplicationDelegate {
 public:
  // The window may be null, which stands for a delegate that has none to offer.
  explicit DelegateWithWindow(std::shared_ptr<UIWindow> window) : window_(std::move(window)) {}
  std::shared_ptr<UIWindow> window() const override { return window_; }

 private:
  std::shared_ptr<UIWindow> window_;
};

// A new window scene whose one window is key, with a root view controller.
std::shared_ptr<UIWindow> keyWindowInNewScene() {
  auto window = UIWindow::initWithWindowScene(UIKitControl::connectWindowScene());
  window->setRootViewController(std::make_shared<UIViewController>());
  window->makeKeyAndVisible();
  return window;
}

// The cases fix the order of the search. A window of the delegate settles the answer, even with no
// root view controller. Otherwise only the first connected scene counts, and in it the key window
// comes before the first window. The result is compared by identity, so each window that could be
// picked by mistake has a controller of its own.
TEST(AdMobPluginRootViewController, FindsTheWindowToPresentFrom) {
  struct Case {
    const char* name;
    // Sets the device up; answers the view controller expected (none for none).
    std::function<std::shared_ptr<UIViewController>(std::vector<std::shared_ptr<UIWindow>>& keep)> arrange;
  };
  const std::vector<Case> cases = {
      {"the delegate's window wins over the scenes",
       [](auto& keep) {
         auto delegateWindow = std::make_shared<UIWindow>();
         auto controller = std::make_shared<UIViewController>();
         delegateWindow->setRootViewController(controller);
         // A decoy: this window is key and has a root of its own, so a search that preferred
         // scenes would return the wrong controller.
         keep.push_back(keyWindowInNewScene());
         UIKitControl::setDelegateForTesting(std::make_shared<DelegateWithWindow>(delegateWindow));
         keep.push_back(delegateWindow);
         return std::shared_ptr<UIViewController>(controller);
       }},
      {"the delegate's window without a root gives none, without trying the scenes",
       [](auto& keep) {
         auto delegateWindow = std::make_shared<UIWindow>();
         // The scene has a usable root here, so a null answer proves that the search ended at the
         // delegate's window.
         keep.push_back(keyWindowInNewScene());
         UIKitControl::setDelegateForTesting(std::make_shared<DelegateWithWindow>(delegateWindow));
         keep.push_back(delegateWindow);
         return std::shared_ptr<UIViewController>();
       }},
      {"a first scene that is not a window scene gives none, although another is",
       [](auto& keep) {
         UIKitControl::setDelegateForTesting(std::make_shared<DelegateWithWindow>(nullptr));
         keep.push_back(keyWindowInNewScene());
         auto other = UIKitControl::connectOtherScene();
         // The window scene comes second and would give a controller. The null answer therefore
         // shows that the search does not go past the first scene.
         UIKitControl::setSceneOrderForTesting({other, keep.back()->windowScene()});
         return std::shared_ptr<UIViewController>();
       }},
      {"the key window, second of two",
       [](auto& keep) {
         auto scene = UIKitControl::connectWindowScene();
         auto first = UIWindow::initWithWindowScene(scene);
         auto second = UIWindow::initWithWindowScene(scene);
         // The first window has a root as well, so the result tells whether the key window was
         // preferred to it.
         first->setRootViewController(std::make_shared<UIViewController>());
         auto controller = std::make_shared<UIViewController>();
         second->setRootViewController(controller);
         second->makeKeyAndVisible();
         keep = {first, second};
         return std::shared_ptr<UIViewController>(controller);
       }},
      {"no key window: the first window",
       [](auto& keep) {
         auto scene = UIKitControl::connectWindowScene();
         auto first = UIWindow::initWithWindowScene(scene);
         auto second = UIWindow::initWithWindowScene(scene);
         auto controller = std::make_shared<UIViewController>();
         // Neither window is made key in this case, so the position in the scene decides.
         first->setRootViewController(controller);
         second->setRootViewController(std::make_shared<UIViewController>());
         keep = {first, second};
         return std::shared_ptr<UIViewController>(controller);
       }},
      {"a window scene without windows", [](auto&) {
         UIKitControl::connectWindowScene();
         return std::shared_ptr<UIViewController>();
       }},
      {"no scenes at all", [](auto&) { return std::shared_ptr<UIViewController>(); }},
  };
  for (const auto& c : cases) {
    // A new context for each case keeps scenes and delegates from carrying over to the next. It is
    // declared before the kept windows, so those are destroyed while it still exists.
    PlatformContext context;
    // Holds the windows that a case sets up until the search below has run.
    std::vector<std::shared_ptr<UIWindow>> keep;
    auto expected = c.arrange(keep);
    // Made without a bridge: the search depends on the application and its scenes alone.
    auto plugin = std::make_shared<AdMobPlugin>();
    EXPECT_EQ(plugin->findRootViewController(), expected) << c.name;
  }
}

TEST(AdMobPluginPaidEventData, CarriesTheValueInMicros) {
  PlatformContext context;
  struct Case {
    const char* amount;
    std::int64_t micros;
  };
  // Micros are the amount times 1,000,000, rounded to a whole number: 0.0015 gives 1500, 0.0000004
  // is 0.4 micros and gives 0, and -0.0000015 is -1.5 micros and gives -2. The amounts are text so
  // that the decimal number gets exactly these digits, which a double could not promise.
  const std::vector<Case> cases = {
      {"0.0015", 1500},
      {"12", 12000000},
      {"0", 0},
      {"1.0000005", 1000001},   // half a micro left after the shift: away from zero
      {"1.0000004999", 1000000},
      {"0.0000004", 0},
      {"-0.0000015", -2},
      {"99999999999999", std::numeric_limits<std::int64_t>::max()},  // beyond 64 bits: the bound
  };
  for (const auto& c : cases) {
    // Precision::Precise is what the payload below shows as the number 3.
    AdValue value{NSDecimalNumber::decimalNumberWithString(c.amount), "EUR", AdValue::Precision::Precise};
    const json data = AdMobPlugin::buildPaidEventData("unit/1", value, "SomeAdapter", "resp-9");
    EXPECT_EQ(data, (json{{"adUnitId", "unit/1"},
                          {"valueMicros", c.micros},
                          {"currencyCode", "EUR"},
                          {"precision", 3},
                          {"networkName", "SomeAdapter"},
                          {"impressionId", "resp-9"}}))
        << c.amount;
    // JSON numbers compare equal across types, 1500 with 1500.0, so the comparison above would not
    // notice a floating-point value.
    EXPECT_TRUE(data["valueMicros"].is_number_integer());
  }
}

TEST_F(AdMobPluginTest, MediaIsSuspendedByTheFirstAdInAndResumedAfterTheLastOut) {
  auto plugin = this->plugin();
  // Only the addresses of these variables matter: each stands for one ad.
  int first = 0, second = 0, stranger = 0;
  plugin->suspendWebMedia(ObjectIdentity(&first));
  plugin->suspendWebMedia(ObjectIdentity(&second));
  plugin->suspendWebMedia(ObjectIdentity(&first));  // the same ad again counts once
  plugin->resumeWebMedia(ObjectIdentity(&stranger));  // never went in: nothing changes
  // One resume takes this ad out although it was suspended twice, so the ads are kept as a set and
  // not as a plain counter.
  plugin->resumeWebMedia(ObjectIdentity(&first));
  // The second ad is still in, so the media must stay suspended.
  EXPECT_TRUE(WebKitControl::isMediaSuspended(*root->webView()));
  plugin->resumeWebMedia(ObjectIdentity(&second));
  plugin->resumeWebMedia(ObjectIdentity(&second));  // a second dismissal: no second call
  // Five of the seven calls leave no record: only going from no ad to one, and from one to none,
  // reaches the web view.
  EXPECT_EQ(context.recorder().values("webMediaSuspended"), (std::vector<json>{true, false}));
  EXPECT_FALSE(WebKitControl::isMediaSuspended(*root->webView()));
}

TEST(AdMobPluginWithoutBridge, CountsAdsButTellsNoWebViewAndMakesNothingUpLater) {
  PlatformContext context;
  auto plugin = std::make_shared<AdMobPlugin>();
  int ad = 0;
  plugin->suspendWebMedia(ObjectIdentity(&ad));
  plugin->resumeWebMedia(ObjectIdentity(&ad));
  // Without a bridge there is no web view to tell, so neither the suspension nor the resumption is
  // recorded.
  EXPECT_TRUE(context.recorder().values("webMediaSuspended").empty());
}

TEST_F(AdMobPluginTest, RunOnMainFromTheMainThreadRunsAfterBlocksSubmittedBefore) {
  auto plugin = this->plugin();
  DispatchQueue::main().async([] { SystemLog::write("earlier"); });
  // The test is on the main thread already, yet the body must be queued and not run inline, or it
  // would overtake "earlier".
  plugin->runOnMain(RuntimeControl::makeCall("c", "x"), [](AdMobPlugin&, const CallPtr&) { SystemLog::write("body"); });
  // showInterstitial from the main thread goes the same way: its answer comes in a later turn.
  bridge->invoke("AdMob", "showInterstitial", RuntimeControl::makeCall("show", "showInterstitial"));
  // Nothing has run so far, because the main queue is first drained by run() below.
  EXPECT_FALSE(answered("show"));
  EXPECT_TRUE(logLines().empty());
  DispatchQueue::main().async([] { SystemLog::write("later"); });
  run();
  EXPECT_EQ(logLines(), (std::vector<std::string>{"earlier", "body", "later"}));
  // The answer stands between "body" and "later" because showInterstitial queued its work between
  // those two blocks.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"log", "log", "answer", "log"}));
  EXPECT_EQ(rejected("show"), "No ad prepared");
}

// The parameter tells whether the plugin is removed on the main thread (true) or on a background
// thread (false).
class AdMobPluginReleaseTest : public AdsTest, public ::testing::WithParamInterface<bool> {};

// The runtime lets the plugin go, on a background thread or on the main thread, while a load is in
// flight and a media task is queued: the load still answers, and nothing reaches the page.
TEST_P(AdMobPluginReleaseTest, LoadsStillAnswerAndNothingIsSentOnceThePluginIsGone) {
  const bool onMainThread = GetParam();
  call("init", "initialize");
  const auto adId = prepared("p1", {{"adId", "A"}});
  call("show", "showInterstitial");
  call("p2", "prepareInterstitial", {{"adId", "B"}});
  // The load for "A" has finished by now, so the front of the list is the one for "B", which stays
  // in flight across the release.
  const auto second = AdsControl::pendingLoads().front().id;
  ASSERT_TRUE(AdsControl::presentAd(adId));
  context.mainRunLoop().runUntilIdle();  // will present ran; its media task ran too
  // A weak reference, so the test does not keep alive the plugin whose release it checks.
  std::weak_ptr<AdMobPlugin> weak = plugin();
  // Drops the records of the setup, so the checks at the end see only what happens from the
  // release on.
  context.recorder().clear();

  if (onMainThread) {
    bridge->removePlugin("AdMob");
  } else {
    std::thread runtime([&] { bridge->removePlugin("AdMob"); });
    // The join makes the removal complete before the next check, so the two variants differ only
    // in the thread.
    runtime.join();
  }
  // Neither the load in flight nor the ad on screen may own the plugin, or it would still exist
  // here.
  EXPECT_TRUE(weak.expired());
  // The load in flight still holds the executor, so it hears the dismissal: it logs, sends nothing.
  ASSERT_TRUE(AdsControl::dismissAd(adId));
  run();
  ASSERT_TRUE(AdsControl::loadSucceeds(second, std::make_shared<ResponseInfo>()));
  run();
  // The promise is still resolved without the plugin, so the load must carry what it needs for its
  // answer.
  EXPECT_EQ(resolved("p2"), (json{{"adUnitId", "B"}}));
  EXPECT_TRUE(eventNames().empty());
  EXPECT_TRUE(context.recorder().values("webMediaSuspended").empty());
  // The single line comes from the dismissal of "A". The executor logs it but no longer has a
  // plugin to send an event through.
  EXPECT_EQ(logLines(), (std::vector<std::string>{"InterstitialFullScreenDelegate Ad did dismiss full screen content."}));
}

INSTANTIATE_TEST_SUITE_P(Threads, AdMobPluginReleaseTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnMainThread" : "OnBackgroundThread"; });

TEST_F(AdMobPluginTest, MediaTaskQueuedBeforeTheReleaseFindsThePluginGone) {
  call("init", "initialize");
  const auto adId = prepared("p1");
  call("show", "showInterstitial");
  ASSERT_TRUE(AdsControl::presentAd(adId));
  // Run the will-present callback alone: its media task is queued behind it.
  DispatchQueue::main().async([&] { bridge->removePlugin("AdMob"); });
  // The order here is the will-present callback, the removal, then the media task. The callback
  // queues that task as it runs, which puts it behind the removal submitted above.
  run();
  // The showed event is sent by the callback itself, while the plugin still exists, so only the
  // media task is lost.
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"AdMob.interstitialAdLoaded", "AdMob.interstitialAdShowed"}));
  EXPECT_TRUE(context.recorder().values("webMediaSuspended").empty());
}

}  // namespace
