// Interstitial ads: preparing, showing, the full-screen callbacks, the paid event, and the cases
// where the plugin back-reference or the root view controller is missing.
#include <gtest/gtest.h>

#include "AdMobPlugin/InterstitialAdPluginEvents.h"
#include "platform/webkit/WebKitControl.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

// Calls the interstitial script methods, plays the SDK's part through AdsControl, and checks the
// resulting answers, events, log lines and media state. A prepare leaves a pending load, and its
// success stores an ad under its unit identifier. A show takes the named ad or the last prepared
// one, and the ad is dropped when it is dismissed or fails to present. Tests run the loop after
// load and full-screen callbacks before they check the results. The fixture initializes the plugin
// first, and the last two suites cover a plugin not yet initialized and a bridge without a root
// view controller.
const std::string kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
const std::string kDidPresent = "InterstitialFullScreenDelegate Ad did present full screen content.";
const std::string kDidDismiss = "InterstitialFullScreenDelegate Ad did dismiss full screen content.";

// Initializing in the constructor gives the plugin the back-reference that showing and sending
// events need, so a test body can start with a prepare.
class InterstitialTest : public AdsTest {
 protected:
  InterstitialTest() { call("init", "initialize"); }

  // Shows, and answers the id of the ad the SDK was asked to present (0 for none).
  std::uint64_t show(const std::string& callId, json options = json::object()) {
    // The list of presentations keeps earlier entries, so only growth proves that this call
    // presented something. Without the comparison a refused show would return the previous ad's
    // id.
    const auto before = AdsControl::presentations().size();
    call(callId, "showInterstitial", std::move(options));
    const auto after = AdsControl::presentations();
    return after.size() > before ? after.back().adId : 0;
  }
  // Goes through the whole showing, since the dismissal is what drops the ad and lets another show
  // in. An ASSERT here leaves only this helper, not the calling test.
  void dismiss(std::uint64_t adId) {
    ASSERT_TRUE(AdsControl::presentAd(adId));
    ASSERT_TRUE(AdsControl::dismissAd(adId));
    run();
  }
  // Returns the data of the first matching event, so clear the recorder first when the same event
  // may have gone out earlier. A missing event fails the test and gives null data, and the test
  // carries on.
  json event(const std::string& name) const {
    for (const auto& l : lines("event"))
      if (l["event"] == "AdMob." + name) return l["data"];
    ADD_FAILURE() << "no event " << name;
    return json();
  }
};

TEST_F(InterstitialTest, PreparesShowsAndDismissesWithEveryEventInOrder) {
  const auto adId = prepared("p", {{"adId", "A"}});
  EXPECT_EQ(resolved("p"), (json{{"adUnitId", "A"}}));
  EXPECT_EQ(event("interstitialAdLoaded"), (json{{"adUnitId", "A"}}));

  EXPECT_EQ(show("s"), adId);
  // The show resolves once the SDK has been asked to present. It does not wait for the ad to
  // appear, as onScreen is still false below.
  EXPECT_EQ(resolved("s"), json::object());
  EXPECT_EQ(presentation()->from, root);
  EXPECT_FALSE(presentation()->onScreen);

  // Clearing here limits kinds() to what the present callback causes.
  context.recorder().clear();
  ASSERT_TRUE(AdsControl::presentAd(adId));
  run();
  // The event goes out before the page's media are suspended.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"screen", "log", "event", "webMediaSuspended"}));
  EXPECT_EQ(lines("screen")[0]["screen"]["fullScreenAd"], "interstitial");
  EXPECT_EQ(logLines(), (std::vector<std::string>{kDidPresent}));
  EXPECT_EQ(event("interstitialAdShowed"), json::object());
  EXPECT_TRUE(WebKitControl::isMediaSuspended(*root->webView()));

  context.recorder().clear();
  ASSERT_TRUE(AdsControl::dismissAd(adId));
  run();
  // Resuming the media is recorded under the same kind as suspending it, so the isMediaSuspended
  // check below is what tells the two apart.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"screen", "log", "event", "webMediaSuspended"}));
  EXPECT_EQ(logLines(), (std::vector<std::string>{kDidDismiss}));
  EXPECT_EQ(event("interstitialAdDismissed"), json::object());
  EXPECT_FALSE(WebKitControl::isMediaSuspended(*root->webView()));

  // The ad is gone once shown; the show naming it finds nothing, and nothing is left to pick.
  show("again", {{"adId", "A"}});
  EXPECT_EQ(rejected("again"), "Ad wasn't ready");
  EXPECT_EQ(logLines().back(), "Ad wasn't ready");
  show("none");
  EXPECT_EQ(rejected("none"), "No ad prepared");
}

TEST_F(InterstitialTest, LoadWithNeitherAdNorErrorCountsAsLoadedButLeavesNothingToShow) {
  call("p", "prepareInterstitial", {{"adId", "A"}});
  ASSERT_TRUE(AdsControl::loadEndsEmpty(onlyPendingLoad()));
  run();
  EXPECT_EQ(resolved("p"), (json{{"adUnitId", "A"}}));
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"AdMob.interstitialAdLoaded"}));
  show("named", {{"adId", "A"}});
  EXPECT_EQ(rejected("named"), "Ad wasn't ready");
  // The empty load must not leave its unit as the last prepared one either, or this show would
  // fail with "Ad wasn't ready" instead.
  show("unnamed");
  EXPECT_EQ(rejected("unnamed"), "No ad prepared");
}

TEST_F(InterstitialTest, LoadErrorRejectsWithItsCodeAndKeepsAnEarlierAdReady) {
  const auto earlier = prepared("p1", {{"adId", "A"}});
  call("p2", "prepareInterstitial", {{"adId", "A"}});
  // A description is written as it stands, never read as a format.
  ASSERT_TRUE(AdsControl::loadFails(onlyPendingLoad(), 3, "No fill %s %n %@"));
  run();
  auto a = answer("p2");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, CallAnswer::Kind::Rejected);
  EXPECT_EQ(a->message, "No fill %s %n %@");
  // The rejection carries the code as the text "3", while the attached error and the event carry
  // the integer 3.
  EXPECT_EQ(a->code, "3");
  ASSERT_TRUE(a->error);
  EXPECT_EQ(a->error->code, 3);
  EXPECT_EQ(logLines(), (std::vector<std::string>{"Interstitial ad failed to load with error: No fill %s %n %@"}));
  const json failed = event("interstitialAdFailedToLoad");
  EXPECT_EQ(failed, (json{{"code", 3}, {"message", "No fill %s %n %@"}}));
  // The JSON comparison above also accepts 3.0 for 3, so the integer type needs its own check.
  EXPECT_TRUE(failed["code"].is_number_integer());
  // The failed load for the same unit leaves the stored ad in place, and a show still presents it.
  EXPECT_EQ(show("s"), earlier);
  EXPECT_EQ(resolved("s"), json::object());
}

TEST_F(InterstitialTest, TwoPreparesOfOneUnitBothAnswerAndTheLastCompletionsAdIsKept) {
  call("p1", "prepareInterstitial", {{"adId", "A"}});
  call("p2", "prepareInterstitial", {{"adId", "A"}});
  auto loads = AdsControl::pendingLoads();
  ASSERT_EQ(loads.size(), 2u);
  // The loads end in reverse of their listed order, so the test can tell the last completion from
  // the last request. loads[0] ends last and its ad is the one shown.
  ASSERT_TRUE(AdsControl::loadSucceeds(loads[1].id, nullptr));
  ASSERT_TRUE(AdsControl::loadSucceeds(loads[0].id, nullptr));
  run();
  EXPECT_EQ(resolved("p1"), (json{{"adUnitId", "A"}}));
  EXPECT_EQ(resolved("p2"), (json{{"adUnitId", "A"}}));
  EXPECT_EQ(show("s"), loads[0].id);
  // The replaced ad was let go.
  EXPECT_EQ(AdsControl::loadedAds().size(), 1u);
}

// With A and then B prepared, the unnamed show takes B. Once B is dismissed, A is the only ad left
// and is picked, and after A there is nothing.
TEST_F(InterstitialTest, ShowWithoutAdIdTakesTheLastPreparedAndThenTheRemainingOne) {
  const auto a = prepared("pa", {{"adId", "A"}});
  const auto b = prepared("pb", {{"adId", "B"}});
  EXPECT_EQ(show("s1"), b);
  dismiss(b);
  EXPECT_EQ(show("s2"), a);
  dismiss(a);
  show("s3");
  EXPECT_EQ(rejected("s3"), "No ad prepared");
}

TEST_F(InterstitialTest, ShowingAnotherUnitByNameKeepsTheLastPrepared) {
  const auto a = prepared("pa", {{"adId", "A"}});
  const auto b = prepared("pb", {{"adId", "B"}});
  EXPECT_EQ(show("s1", {{"adId", "A"}}), a);
  dismiss(a);
  // Dropping A must not clear the record of the last prepared unit, which is still B.
  EXPECT_EQ(show("s2"), b);
}

TEST_F(InterstitialTest, PreparingTheShownUnitAgainLosesTheNewAdWhenTheShowingEnds) {
  const auto first = prepared("p1", {{"adId", "A"}});
  EXPECT_EQ(show("s1"), first);
  ASSERT_TRUE(AdsControl::presentAd(first));
  // The second ad is stored under "A" while the first is on screen. The drop at dismissal goes by
  // unit identifier, so it removes this newer ad and the named show below finds nothing.
  prepared("p2", {{"adId", "A"}});
  EXPECT_EQ(resolved("p2"), (json{{"adUnitId", "A"}}));
  ASSERT_TRUE(AdsControl::dismissAd(first));
  run();
  show("s2", {{"adId", "A"}});
  EXPECT_EQ(rejected("s2"), "Ad wasn't ready");
}

// The refusal does not depend on the unit: B is ready and is still turned away while A is showing.
// It adds no presentation and does not use up B, which shows once A is dismissed.
TEST_F(InterstitialTest, OneAdAtATimeWhicheverUnitTheSecondShowNames) {
  const auto a = prepared("pa", {{"adId", "A"}});
  prepared("pb", {{"adId", "B"}});
  EXPECT_EQ(show("s1", {{"adId", "A"}}), a);
  show("s2", {{"adId", "B"}});
  EXPECT_EQ(rejected("s2"), "An ad is already showing");
  show("s3");
  EXPECT_EQ(rejected("s3"), "An ad is already showing");
  EXPECT_FALSE(answer("s2")->code);
  EXPECT_EQ(AdsControl::presentations().size(), 1u);
  dismiss(a);
  show("s4", {{"adId", "B"}});
  EXPECT_EQ(resolved("s4"), json::object());
}

TEST_F(InterstitialTest, AdIdThatIsNotAStringCountsAsMissing) {
  const auto a = prepared("pa", {{"adId", "A"}});
  // The number is neither converted to "42" nor rejected. The show goes on as if no adId were
  // given and takes the last prepared ad.
  EXPECT_EQ(show("s", {{"adId", 42}}), a);
  EXPECT_EQ(resolved("s"), json::object());
}

// With isTesting the test identifier replaces the requested one for the load, the answer and the
// storage. A show naming "real" therefore finds nothing, while an unnamed show finds the ad.
TEST_F(InterstitialTest, TestingLoadIsStoredUnderTheTestIdentifier) {
  const auto ad = prepared("p", {{"adId", "real"}, {"isTesting", true}});
  EXPECT_EQ(resolved("p"), (json{{"adUnitId", kTestInterstitial}}));
  show("named", {{"adId", "real"}});
  EXPECT_EQ(rejected("named"), "Ad wasn't ready");
  EXPECT_EQ(show("unnamed"), ad);
  EXPECT_EQ(presentation()->adUnitId, kTestInterstitial);
}

TEST_F(InterstitialTest, FailedPresentReportsCodeZeroAndDropsTheAdWithoutTouchingMedia) {
  const auto ad = prepared("p", {{"adId", "A"}});
  EXPECT_EQ(show("s"), ad);
  EXPECT_EQ(resolved("s"), json::object());
  context.recorder().clear();
  ASSERT_TRUE(AdsControl::failToPresentAd(ad, 11, "Ad expired %@"));
  run();
  EXPECT_EQ(logLines(), (std::vector<std::string>{"InterstitialFullScreenDelegate Ad failed to present full screen content with error Ad expired %@."}));
  const json failed = event("interstitialAdFailedToShow");
  // The SDK's own code, 11 here, is not passed on. The event carries 0 with the SDK's description.
  EXPECT_EQ(failed, (json{{"code", 0}, {"message", "Ad expired %@"}}));
  EXPECT_TRUE(context.recorder().values("webMediaSuspended").empty());
  EXPECT_TRUE(lines("answer").empty());  // the show call, resolved already, is not touched
  show("again", {{"adId", "A"}});
  EXPECT_EQ(rejected("again"), "Ad wasn't ready");
}

TEST_F(InterstitialTest, PaidEventCarriesThePreparedIdentifierAndTheResponseInformation) {
  struct Case {
    const char* name;
    std::shared_ptr<const ResponseInfo> info;
    std::string networkName;
    std::string impressionId;
  };
  // Missing parts of the response information become empty strings, so both keys are present in
  // the event in every case.
  const std::vector<Case> cases = {
      {"full information", std::make_shared<ResponseInfo>(ResponseInfo{"resp-1", ResponseInfo::AdNetworkResponseInfo{"SampleAdapter"}}),
       "SampleAdapter", "resp-1"},
      {"no response information", nullptr, "", ""},
      {"no loaded network response", std::make_shared<ResponseInfo>(ResponseInfo{"resp-2", std::nullopt}), "", "resp-2"},
      {"no identifier", std::make_shared<ResponseInfo>(ResponseInfo{std::nullopt, ResponseInfo::AdNetworkResponseInfo{"X"}}), "X", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own unit, so no ad replaces another and the event must carry the
    // identifier of its own prepare.
    const std::string unit = "unit/" + std::to_string(n);
    const auto ad = prepared("p" + std::to_string(n++), {{"adId", unit}}, c.info);
    context.recorder().clear();
    AdValue value{NSDecimalNumber::decimalNumberWithString("0.0015"), "USD", AdValue::Precision::Estimated};
    ASSERT_TRUE(AdsControl::reportPaidValue(ad, value));
    // The paid event is checked without running the loop, so it has to go out within the callback.
    // 0.0015 shifted by six places gives 1500 micros, and Estimated is sent as 1.
    EXPECT_EQ(event("interstitialAdImpression"), (json{{"adUnitId", unit},
                                                      {"valueMicros", 1500},
                                                      {"currencyCode", "USD"},
                                                      {"precision", 1},
                                                      {"networkName", c.networkName},
                                                      {"impressionId", c.impressionId}}))
        << c.name;
  }
}

TEST_F(InterstitialTest, EventNamesConvertBackOnlyOnAnExactMatch) {
  EXPECT_EQ(interstitialAdPluginEventsFromRawValue("interstitialAdDismissed"), InterstitialAdPluginEvents::Dismissed);
  // Only the first letter's case differs, and that is enough for no match.
  EXPECT_EQ(interstitialAdPluginEventsFromRawValue("InterstitialAdDismissed"), std::nullopt);
  EXPECT_EQ(rawValue(InterstitialAdPluginEvents::AdImpression), "interstitialAdImpression");
}

// Leaves out initialize, so the plugin starts without its back-reference.
class InterstitialBeforeInitializeTest : public AdsTest {};

TEST_F(InterstitialBeforeInitializeTest, LoadsAnswerWithoutEventsAndShowsStayUnanswered) {
  // The identifier is settled before the back-reference is looked at.
  call("nothing", "showInterstitial");
  EXPECT_EQ(rejected("nothing"), "No ad prepared");
  const auto ad = prepared("p", {{"adId", "A"}});
  EXPECT_EQ(resolved("p"), (json{{"adUnitId", "A"}}));
  call("f", "prepareInterstitial", {{"adId", "B"}});
  ASSERT_TRUE(AdsControl::loadFails(onlyPendingLoad(), 2, "Network error"));
  run();
  EXPECT_EQ(rejected("f"), "Network error");
  // The SDK call succeeds, but no event may follow from it. The empty eventNames() check below
  // covers this as well as both loads.
  ASSERT_TRUE(AdsControl::reportPaidValue(ad, AdValue{NSDecimalNumber::decimalNumberWithString("1"), "USD", AdValue::Precision::Precise}));
  call("s", "showInterstitial");
  EXPECT_FALSE(answered("s"));
  EXPECT_TRUE(AdsControl::presentations().empty());
  EXPECT_TRUE(eventNames().empty());
  // A named show needs no prepared ad to settle its identifier. It then stops at the missing
  // back-reference, before the ad is looked up, so it stays unanswered instead of failing with "Ad
  // wasn't ready".
  call("unknown", "showInterstitial", {{"adId", "unknown"}});
  EXPECT_FALSE(answered("unknown"));
  // initialize sets the back-reference: the ad prepared before it now shows.
  call("init", "initialize");
  call("s2", "showInterstitial");
  EXPECT_EQ(resolved("s2"), json::object());
  EXPECT_EQ(presentation()->adId, ad);
}

// Builds the bridge by hand around a bare web view, because the fixture supplies a root view
// controller. The plugin is initialized here, so the missing controller is what stops the show.
TEST(InterstitialWithoutWindow, ShowStaysUnansweredWithoutARootViewController) {
  // Declared first, so it is destroyed after the bridge that the test builds on it.
  PlatformContext context;
  auto bridge = std::make_shared<Bridge>(std::make_shared<WKWebView>());
  bridge->registerPluginInstance(std::make_shared<AdMobPlugin>());
  RuntimeControl::dispatch(bridge, "AdMob", "initialize", "init");
  RuntimeControl::dispatch(bridge, "AdMob", "prepareInterstitial", "p", {{"adId", "A"}});
  context.mainRunLoop().runUntilIdle();
  ASSERT_TRUE(AdsControl::loadSucceeds(AdsControl::pendingLoads().front().id, nullptr));
  context.mainRunLoop().runUntilIdle();
  RuntimeControl::dispatch(bridge, "AdMob", "showInterstitial", "s");
  context.mainRunLoop().runUntilIdle();
  EXPECT_FALSE(RuntimeControl::callLog().answerOf("s"));
  EXPECT_TRUE(AdsControl::presentations().empty());
  EXPECT_TRUE(context.recorder().values("log").empty());
}

}  // namespace
