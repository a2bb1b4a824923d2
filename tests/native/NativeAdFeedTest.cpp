// The native ad feed: feeds and sessions, loads and their outcomes, the limits, cancellation, the
// events, paid values, and tearing everything down when the plugin goes.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "AdMobPlugin/NativeAdExecutor.h"
#include "AdMobPlugin/NativeAdFeedSessions.h"
#include "tests/native/NativeTestSupport.h"

namespace {

const std::string kNativeTest = "ca-app-pub-3940256099942544/3986624511";

class NativeAdFeedTest : public NativeTest {};

TEST_F(NativeAdFeedTest, AtMostTwoFeedsAndAKnownFeedIsAlwaysReopened) {
  startFeed("a", "A");
  startFeed("b", "B");
  startFeed("c", "C");
  EXPECT_TRUE(resolved("a").is_null());
  EXPECT_TRUE(resolved("b").is_null());
  EXPECT_EQ(rejected("c"), "At most two native ad feeds can be active");
  startFeed("a again", "A");
  startFeed("b other session", "B", "s2");
  EXPECT_TRUE(answer("a again")->kind == CallAnswer::Kind::Resolved);
  EXPECT_TRUE(answer("b other session")->kind == CallAnswer::Kind::Resolved);
  call("destroy a", "destroyNativeAdFeed", {{"feedId", "A"}, {"sessionId", "s1"}});
  startFeed("c now", "C");
  EXPECT_TRUE(answer("c now")->kind == CallAnswer::Kind::Resolved);
}

TEST_F(NativeAdFeedTest, RequiredStringsAreTrimmedAndBlankOnesRejected) {
  struct Case {
    const char* name;
    json value;
    bool accepted;
  };
  const Case cases[] = {{"missing", json(), false},       {"not a string", 5, false},  {"empty", "", false},
                        {"spaces", "  \t", false},        {"newlines", "\n\r\n", false}, {"no-break space", "\u00a0", false},
                        {"padded", "  F \n", true},       {"plain", "F", true}};
  for (const auto& method : {"startNativeAdFeed", "destroyNativeAdFeed", "loadNativeAd", "updateNativeAdPlacements", "removeNativeAd"}) {
    int n = 0;
    for (const auto& c : cases) {
      json options = {{"sessionId", "s1"}, {"slotKey", "k"}, {"isTesting", true}};
      if (!c.value.is_null()) options["feedId"] = c.value;
      const std::string id = std::string(method) + " " + std::to_string(n++);
      call(id, method, options);
      auto a = answer(id);
      if (!c.accepted) {
        ASSERT_TRUE(a) << method << " " << c.name;
        EXPECT_EQ(a->kind, CallAnswer::Kind::Rejected) << method << " " << c.name;
        EXPECT_EQ(a->message, "feedId must not be empty") << method << " " << c.name;
        EXPECT_FALSE(a->code) << method << " " << c.name;
      } else if (a) {
        EXPECT_NE(a->message, "feedId must not be empty") << method << " " << c.name;
      }
    }
  }
  // The feed opened as "  F \n" is the feed "F".
  startFeed("F", "F");
  loaded("in F", "  F\n", "k");
  EXPECT_TRUE(answer("in F")->kind == CallAnswer::Kind::Resolved);
  // Each key in its order: the session is read before the slot.
  call("no session", "removeNativeAd", {{"feedId", "F"}, {"slotKey", " "}});
  EXPECT_EQ(rejected("no session"), "sessionId must not be empty");
  call("no slot", "loadNativeAd", {{"feedId", "F"}, {"sessionId", "s1"}});
  EXPECT_EQ(rejected("no slot"), "slotKey must not be empty");
}

TEST_F(NativeAdFeedTest, ALoadTakesTheTestAdUnitOrARequiredAdId) {
  startFeed("f", "F");
  load("testing", "F", "a", {{"isTesting", true}, {"adId", "ignored"}, {"npa", true}});
  load("own", "F", "b", {{"adId", "  my-unit \n"}});
  load("blank", "F", "c", {{"adId", "   "}});
  load("not testing", "F", "c", {{"isTesting", false}});
  EXPECT_EQ(rejected("blank"), "adId must not be empty");
  EXPECT_EQ(rejected("not testing"), "adId must not be empty");
  const auto loads = NativeAdsControl::pendingLoads();
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].adUnitId, kNativeTest);
  EXPECT_EQ(loads[1].adUnitId, "my-unit");
  for (const auto& l : loads) {
    EXPECT_TRUE(l.nativeTypeOnly);
    EXPECT_EQ(l.rootViewController, root);
  }
  ASSERT_EQ(loads[0].request->adNetworkExtras().size(), 1u);
  EXPECT_EQ(loads[0].request->adNetworkExtras()[0]->additionalParameters, (std::map<std::string, std::string>{{"npa", "1"}}));
  EXPECT_TRUE(loads[1].request->adNetworkExtras().empty());
  EXPECT_FALSE(answered("testing"));
  EXPECT_FALSE(answered("own"));
}

TEST_F(NativeAdFeedTest, ALoadForAFeedNotOpenUnderItsSessionIsRefused) {
  load("closed", "F", "a");
  startFeed("f", "F");
  load("other session", "F", "a", json::object(), "s2");
  EXPECT_EQ(rejected("closed"), "Native ad feed session is no longer active");
  EXPECT_EQ(rejected("other session"), "Native ad feed session is no longer active");
  EXPECT_TRUE(NativeAdsControl::pendingLoads().empty());
}

TEST_F(NativeAdFeedTest, ALoadedAdIsHiddenOverTheWebViewUntilPlaced) {
  startFeed("f", "F");
  const auto ad = loaded("l", "F", "a");
  EXPECT_TRUE(resolved("l").is_null());
  EXPECT_EQ(eventsNamed("nativeAdLoaded"), (std::vector<json>{{{"feedId", "F"}, {"sessionId", "s1"}, {"slotKey", "a"}}}));
  auto clip = clipOf(ad);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->superview(), window);
  EXPECT_EQ(window->subviews().back(), clip);  // above the web view
  EXPECT_TRUE(clip->isHidden());
  EXPECT_TRUE(clip->clipsToBounds());
  EXPECT_EQ(clip->frame(), CGRectZero);
  EXPECT_EQ(adView(ad)->frame(), CGRectZero);
  const auto served = NativeAdsControl::servedAds();
  ASSERT_EQ(served.size(), 1u);
  EXPECT_TRUE(served[0].hasDelegate);
  EXPECT_TRUE(served[0].hasPaidEventHandler);
}

TEST_F(NativeAdFeedTest, AFailedLoadSendsItsErrorAndRejectsWithTheCodeAsText) {
  startFeed("f", "F");
  const auto id = load("l", "F", "a");
  ASSERT_TRUE(NativeAdsControl::failLoad(id, 3, "No fill"));
  run();
  EXPECT_EQ(rejected("l"), "No fill");
  EXPECT_EQ(answer("l")->code, "3");
  ASSERT_TRUE(answer("l")->error);
  EXPECT_EQ(answer("l")->error->code, 3);
  EXPECT_EQ(eventsNamed("nativeAdFailedToLoad"),
            (std::vector<json>{{{"feedId", "F"}, {"sessionId", "s1"}, {"slotKey", "a"}, {"code", 3}, {"message", "No fill"}}}));
  EXPECT_TRUE(overlays().empty());
}

TEST_F(NativeAdFeedTest, TheSmallTemplateRefusesAVideoAd) {
  startFeed("f", "F");
  const auto small = load("small", "F", "a", {{"template", "small"}});
  const auto medium = load("medium", "F", "b", {{"template", "Small"}});
  ASSERT_TRUE(NativeAdsControl::deliverAd(small, assets(true)));
  ASSERT_TRUE(NativeAdsControl::deliverAd(medium, assets(true)));
  run();
  const std::string message = "Small native ad template does not support video ads; use Medium";
  EXPECT_EQ(rejected("small"), message);
  EXPECT_EQ(answer("small")->code, "-1");
  EXPECT_FALSE(answer("small")->error);
  EXPECT_EQ(eventsNamed("nativeAdFailedToLoad"),
            (std::vector<json>{{{"feedId", "F"}, {"sessionId", "s1"}, {"slotKey", "a"}, {"code", -1}, {"message", message}}}));
  EXPECT_TRUE(answer("medium")->kind == CallAnswer::Kind::Resolved);
  EXPECT_EQ(overlays().size(), 1u);
}

TEST_F(NativeAdFeedTest, AFeedHoldsThreeAdsAndAReloadOfItsOwnSlotIsAccepted) {
  startFeed("f", "F");
  startFeed("g", "G");
  loaded("a", "F", "a");
  load("b", "F", "b");
  load("c", "F", "c");
  load("d", "F", "d");
  EXPECT_EQ(rejected("d"), "At most three native ads can be active in a feed");
  load("g", "G", "d");  // another feed has its own three
  EXPECT_FALSE(answered("g"));
  const auto reloadA = load("a again", "F", "a");
  const auto reloadB = load("b again", "F", "b");
  EXPECT_NE(reloadA, 0u);
  EXPECT_NE(reloadB, 0u);
  EXPECT_EQ(rejected("b"), "Native ad load was cancelled");
  EXPECT_FALSE(answer("b")->code);
  EXPECT_TRUE(overlays().empty()) << "the reloaded slot's ad left the screen";
}

TEST_F(NativeAdFeedTest, AReloadWhileLoadingCancelsTheEarlierLoad) {
  startFeed("f", "F");
  const auto first = load("first", "F", "a");
  const auto second = load("second", "F", "a");
  EXPECT_EQ(rejected("first"), "Native ad load was cancelled");
  // The earlier loader is gone: its ad can no longer arrive.
  EXPECT_FALSE(NativeAdsControl::deliverAd(first, assets()));
  ASSERT_TRUE(NativeAdsControl::deliverAd(second, assets()));
  run();
  EXPECT_TRUE(answer("second")->kind == CallAnswer::Kind::Resolved);
  EXPECT_EQ(eventsNamed("nativeAdLoaded").size(), 1u);
}

TEST_F(NativeAdFeedTest, ReopeningUnderTheSameSessionKeepsEverythingAndAnotherSessionClearsTheFeed) {
  startFeed("f", "F");
  startFeed("g", "G");
  const auto ad = loaded("a", "F", "a");
  load("b", "F", "b");
  const auto other = loaded("other", "G", "a");
  place("p", "F", json::array({placement("F", "a", rect(0, 0, 300, 300), rect(0, 0, 300, 300))}), 5);
  ASSERT_TRUE(shown(ad));
  startFeed("same", "F");
  EXPECT_FALSE(answered("b"));
  EXPECT_TRUE(shown(ad));
  // The sequence starts again: 0 is accepted after 5.
  place("p0", "F", json::array(), 0);
  EXPECT_FALSE(shown(ad));
  startFeed("changed", "F", "s2");
  EXPECT_EQ(rejected("b"), "Native ad load was cancelled");
  EXPECT_FALSE(clipOf(ad));
  EXPECT_TRUE(clipOf(other)) << "another feed keeps its ads";
  load("old session", "F", "c");
  EXPECT_EQ(rejected("old session"), "Native ad feed session is no longer active");
}

TEST_F(NativeAdFeedTest, DestroyingAFeedNeedsItsSession) {
  startFeed("f", "F");
  const auto ad = loaded("a", "F", "a");
  load("b", "F", "b");
  call("wrong", "destroyNativeAdFeed", {{"feedId", "F"}, {"sessionId", "s2"}});
  call("unknown", "destroyNativeAdFeed", {{"feedId", "X"}, {"sessionId", "s1"}});
  EXPECT_TRUE(resolved("wrong").is_null());
  EXPECT_TRUE(resolved("unknown").is_null());
  EXPECT_TRUE(clipOf(ad));
  EXPECT_FALSE(answered("b"));
  call("right", "destroyNativeAdFeed", {{"feedId", "F"}, {"sessionId", "s1"}});
  EXPECT_TRUE(resolved("right").is_null());
  EXPECT_EQ(rejected("b"), "Native ad load was cancelled");
  EXPECT_FALSE(clipOf(ad));
  EXPECT_TRUE(overlays().empty());
  load("after", "F", "a");
  EXPECT_EQ(rejected("after"), "Native ad feed session is no longer active");
}

TEST_F(NativeAdFeedTest, RemovingAnAdEmptiesItsSlotAndAlwaysResolves) {
  startFeed("f", "F");
  const auto ad = loaded("a", "F", "a");
  load("b", "F", "b");
  auto remove = [&](const std::string& id, const std::string& feed, const std::string& slot, const std::string& session) {
    call(id, "removeNativeAd", {{"feedId", feed}, {"sessionId", session}, {"slotKey", slot}});
    EXPECT_TRUE(resolved(id).is_null()) << id;
  };
  remove("empty slot", "F", "z", "s1");
  remove("closed feed", "X", "a", "s1");
  remove("wrong session", "F", "a", "s2");
  EXPECT_TRUE(clipOf(ad));
  remove("loaded", "F", "a", "s1");
  EXPECT_FALSE(clipOf(ad));
  const auto served = NativeAdsControl::servedAds();
  EXPECT_TRUE(served.empty()) << "the feed let go of the ad";
  remove("loading", "F", "b", "s1");
  EXPECT_EQ(rejected("b"), "Native ad load was cancelled");
}

TEST_F(NativeAdFeedTest, FeedAndSlotKeysNeverRunTogether) {
  // Joined, "F" with slot "a\0b" and "F\0a" with slot "b" read the same: each must keep its own.
  const std::string feedF = "F", feedG("F\0a", 3);
  const std::string slotF("a\0b", 3), slotG = "b";
  startFeed("f", feedF);
  startFeed("g", feedG);
  const auto adF = loaded("lf", feedF, slotF);
  const auto adG = loaded("lg", feedG, slotG);
  ASSERT_TRUE(clipOf(adF)) << "the other feed's load leaves this feed's ad in place";
  EXPECT_TRUE(clipOf(adG));
  EXPECT_EQ(NativeAdsControl::servedAds().size(), 2u);
  place("pf", feedF, json::array({placement(feedF, slotF, rect(0, 0, 300, 300), rect(0, 0, 300, 300))}), 0);
  EXPECT_TRUE(shown(adF));
  EXPECT_FALSE(shown(adG));
  place("pg", feedG, json::array({placement(feedG, slotG, rect(0, 400, 300, 300), rect(0, 400, 300, 300))}), 0);
  EXPECT_TRUE(shown(adF)) << "placing the other feed hides only its own ads";
  EXPECT_TRUE(shown(adG));
  EXPECT_EQ(clipOf(adG)->frame(), CGRectMake(0, 400, 300, 300));
  // The feed's own ad still counts against its limit of three.
  load("c", feedF, "c");
  load("d", feedF, "d");
  load("e", feedF, "e");
  EXPECT_FALSE(answered("c"));
  EXPECT_FALSE(answered("d"));
  EXPECT_EQ(rejected("e"), "At most three native ads can be active in a feed");
  // Removing one feed's slot leaves the other's.
  call("remove", "removeNativeAd", {{"feedId", feedG}, {"sessionId", "s1"}, {"slotKey", slotG}});
  EXPECT_FALSE(clipOf(adG));
  EXPECT_TRUE(shown(adF));
  const auto loadedEvents = eventsNamed("nativeAdLoaded");
  ASSERT_EQ(loadedEvents.size(), 2u);
  EXPECT_EQ(loadedEvents[0], nativeEventPayload(feedF, "s1", slotF));
  EXPECT_EQ(loadedEvents[1], nativeEventPayload(feedG, "s1", slotG));
}

TEST_F(NativeAdFeedTest, AnOutcomeOnItsWayWhenItsLoadIsCancelledIsIgnored) {
  struct Case {
    const char* name;
    const char* method;  // the page call that cancels the load, made before the outcome arrives
    json options;
    bool fails;  // the outcome on its way: a failure, else an ad
  };
  const json slot = {{"feedId", "F"}, {"sessionId", "s1"}, {"slotKey", "a"}};
  json reload = slot;
  reload["adId"] = "unit";
  const Case cases[] = {
      {"removed, ad", "removeNativeAd", slot, false},
      {"removed, failure", "removeNativeAd", slot, true},
      {"reloaded, ad", "loadNativeAd", reload, false},
      {"destroyed, ad", "destroyNativeAdFeed", {{"feedId", "F"}, {"sessionId", "s1"}}, false},
      {"destroyed, failure", "destroyNativeAdFeed", {{"feedId", "F"}, {"sessionId", "s1"}}, true},
      {"session changed, ad", "startNativeAdFeed", {{"feedId", "F"}, {"sessionId", "s2"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& session : {"s1", "s2"}) call("close", "destroyNativeAdFeed", {{"feedId", "F"}, {"sessionId", session}});
    startFeed("start", "F");
    const std::string id = std::string("load ") + c.name;
    const auto loadId = load(id, "F", "a");
    ASSERT_NE(loadId, 0u);
    const auto eventsBefore = lines("event").size();
    // The cancelling call reaches the main queue first; the outcome is already queued behind it.
    RuntimeControl::dispatch(bridge, "AdMob", c.method, std::string("cancel ") + c.name, c.options);
    RuntimeControl::waitUntilInvoked();
    ASSERT_TRUE(c.fails ? NativeAdsControl::failLoad(loadId, 3, "No fill") : NativeAdsControl::deliverAd(loadId, assets()));
    run();
    EXPECT_EQ(rejected(id), "Native ad load was cancelled");
    std::size_t answers = 0;
    for (const auto& l : lines("answer"))
      if (l["answer"] == id) ++answers;
    EXPECT_EQ(answers, 1u);
    EXPECT_TRUE(lines("error").empty());
    EXPECT_EQ(lines("event").size(), eventsBefore) << "no event";
    EXPECT_TRUE(overlays().empty()) << "no view";
  }
}

TEST_F(NativeAdFeedTest, CancelledLoadsAnswerInTheOrderTheyStarted) {
  struct Case {
    const char* name;
    std::function<void()> cancel;
    std::vector<std::string> answers;
  };
  // Releasing the plugin comes last: nothing brings it back.
  const Case cases[] = {
      {"session changed", [&] { startFeed("restart", "F", "s2"); }, {"F c", "F a", "F b"}},
      {"feed destroyed", [&] { call("destroy", "destroyNativeAdFeed", {{"feedId", "F"}, {"sessionId", "s1"}}); }, {"F c", "F a", "F b"}},
      {"plugin released", [&] { bridge->removePlugin("AdMob"); }, {"F c", "G b", "F a", "G a", "F b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& feed : {"F", "G"})
      for (const auto& session : {"s1", "s2"}) call("close", "destroyNativeAdFeed", {{"feedId", feed}, {"sessionId", session}});
    startFeed("f", "F");
    startFeed("g", "G");
    // Started neither in the slots' order nor feed by feed.
    const std::string prefix = std::string(c.name) + ": ";
    for (const auto& [feed, slot] : std::vector<std::pair<std::string, std::string>>{{"F", "c"}, {"G", "b"}, {"F", "a"}, {"G", "a"}, {"F", "b"}})
      load(prefix + feed + " " + slot, feed, slot);
    const auto before = lines("answer").size();
    c.cancel();
    const auto all = lines("answer");
    std::vector<std::string> cancelled;
    for (auto i = before; i < all.size(); ++i)
      if (all[i].contains("reject")) cancelled.push_back(all[i]["answer"].get<std::string>().substr(prefix.size()));
    EXPECT_EQ(cancelled, c.answers);
  }
}

TEST_F(NativeAdFeedTest, AdEventsCarryTheSlotOfTheAd) {
  startFeed("f", "F");
  const auto ad = loaded("a", "F", "a");
  eventsNamed("x");
  ASSERT_TRUE(NativeAdsControl::recordClick(ad));
  ASSERT_TRUE(NativeAdsControl::recordImpression(ad));
  ASSERT_TRUE(NativeAdsControl::presentScreen(ad));
  ASSERT_TRUE(NativeAdsControl::dismissScreen(ad));
  run();
  const json payload = {{"feedId", "F"}, {"sessionId", "s1"}, {"slotKey", "a"}};
  for (const auto& name : {"nativeAdClicked", "nativeAdImpression", "nativeAdOpened", "nativeAdClosed"})
    EXPECT_EQ(eventsNamed(name), (std::vector<json>{payload})) << name;
  // A removed ad has no delegate any more.
  call("remove", "removeNativeAd", {{"feedId", "F"}, {"sessionId", "s1"}, {"slotKey", "a"}});
  const auto before = lines("event").size();
  NativeAdsControl::recordClick(ad);
  run();
  EXPECT_EQ(lines("event").size(), before);
}

TEST_F(NativeAdFeedTest, APaidValueOfTheAdInItsSlotIsSentWithTheSlot) {
  startFeed("f", "F");
  const auto ad = loaded("a", "F", "a", {{"adId", "unit-1"}});
  ASSERT_TRUE(NativeAdsControl::reportPaidValue(ad, AdValue{NSDecimalNumber::decimalNumberWithString("0.0015"), "EUR", AdValue::Precision::Precise}));
  run();
  EXPECT_EQ(eventsNamed("nativeAdPaid"),
            (std::vector<json>{{{"feedId", "F"},
                                {"sessionId", "s1"},
                                {"slotKey", "a"},
                                {"adUnitId", "unit-1"},
                                {"valueMicros", 1500},
                                {"currencyCode", "EUR"},
                                {"precision", 3},
                                {"networkName", "NetworkAdapter"},
                                {"impressionId", "response-1"}}}));
}

TEST_F(NativeAdFeedTest, APaidValueAfterTheSlotWasReloadedIsDropped) {
  startFeed("f", "F");
  const auto ad = loaded("a", "F", "a");
  auto served = NativeAdsControl::servedAds();
  ASSERT_EQ(served.size(), 1u);
  // The report reaches the handler the ad had then, as a report already on its way would.
  auto nativeAd = std::shared_ptr<NativeAd>();
  for (const auto& entry : NativeAdsControl::servedAds())
    if (entry.id == ad) nativeAd = NativeAdsControl::assetViews(ad)->adView->nativeAd();
  ASSERT_TRUE(nativeAd);
  const auto handler = nativeAd->paidEventHandler();
  loaded("a again", "F", "a");
  handler(AdValue{NSDecimalNumber::decimalNumberWithString("1"), "USD", AdValue::Precision::Estimated});
  EXPECT_TRUE(eventsNamed("nativeAdPaid").empty());
  EXPECT_FALSE(nativeAd->paidEventHandler()) << "detaching clears the handler";
}

// A device whose plugin was never initialised: its native ads have no web view to go over.
class NativeBeforeInitializeTest : public AdsTest {};

TEST_F(NativeBeforeInitializeTest, ALoadEndingBeforeInitializeIsRejectedWithoutEvent) {
  call("f", "startNativeAdFeed", {{"feedId", "F"}, {"sessionId", "s1"}});
  call("l", "loadNativeAd", {{"feedId", "F"}, {"sessionId", "s1"}, {"slotKey", "a"}, {"isTesting", true}});
  call("v", "loadNativeAd", {{"feedId", "F"}, {"sessionId", "s1"}, {"slotKey", "b"}, {"isTesting", true}, {"template", "small"}});
  const auto loads = NativeAdsControl::pendingLoads();
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_FALSE(loads[0].rootViewController) << "no plugin reference: no root view controller";
  NativeAdsControl::deliverAd(loads[0].id, NativeAd::Assets{});
  NativeAd::Assets video;
  video.mediaContent = std::make_shared<MediaContent>(MediaContent{true, 1});
  NativeAdsControl::deliverAd(loads[1].id, video);
  run();
  EXPECT_EQ(rejected("l"), "AdMob WebView is unavailable");
  EXPECT_FALSE(answer("l")->code);
  EXPECT_EQ(answer("v")->code, "-1");
  EXPECT_TRUE(eventNames().empty());
  for (const auto& served : NativeAdsControl::servedAds()) EXPECT_FALSE(served.hasDelegate);
  EXPECT_EQ(window->subviews().size(), 1u) << "nothing over the web view";
}

TEST_F(NativeBeforeInitializeTest, BindingAScrollContainerBeforeInitializeIsRefused) {
  // A container that would match, in the bridge's web view.
  WebKitControl::addScrollContainer(*bridge->webView(), CGRectMake(0, 100, 375, 400), CGSize{375, 2000});
  call("f", "startNativeAdFeed", {{"feedId", "F"}, {"sessionId", "s1"}});
  const json box = {{"x", 0}, {"y", 100}, {"width", 375}, {"height", 400}};
  const json content = {{"x", 0}, {"y", 0}, {"width", 375}, {"height", 320}};
  call("p", "updateNativeAdPlacements",
       {{"feedId", "F"},
        {"sessionId", "s1"},
        {"sequence", 0},
        {"placements", json::array({{{"visible", true}, {"feedId", "F"}, {"slotKey", "a"}, {"generation", 0}, {"rect", content}, {"clipRect", content}}})},
        {"scrollContainer", {{"rect", box}, {"clipRect", box}, {"contentWidth", 375}, {"contentHeight", 2000}}}});
  EXPECT_EQ(rejected("p"), "Cannot uniquely bind native ad scroll container");
}

class NativeReleaseTest : public NativeTest {
 protected:
  // Two feeds with ads on screen, loads in flight and a tracker bound.
  void busyFeeds() {
    startFeed("f", "F");
    startFeed("g", "G");
    ads.push_back(loaded("fa", "F", "a"));
    ads.push_back(loaded("ga", "G", "a"));
    load("fb", "F", "b");
    load("gb", "G", "b");
    scroll = WebKitControl::addScrollContainer(*webView(), CGRectMake(0, 100, 390, 400), CGSize{390, 2000});
    place("pf", "F", json::array({placement("F", "a", rect(0, 0, 390, 320), rect(0, 0, 390, 2000))}), 0,
          {{"scrollContainer", {{"rect", rect(0, 100, 390, 400)}, {"clipRect", rect(0, 100, 390, 400)}, {"contentWidth", 390}, {"contentHeight", 2000}}}});
    place("pg", "G", json::array({placement("G", "a", rect(0, 400, 390, 320), rect(0, 400, 390, 320))}), 0);
    ASSERT_TRUE(shown(ads[0]));
    ASSERT_TRUE(shown(ads[1]));
    ASSERT_TRUE(scroll->hasContentOffsetObservers());
  }
  void expectAllTornDown() {
    EXPECT_EQ(rejected("fb"), "Native ad load was cancelled");
    EXPECT_EQ(rejected("gb"), "Native ad load was cancelled");
    EXPECT_TRUE(overlays().empty());
    EXPECT_FALSE(scroll->hasContentOffsetObservers());
    EXPECT_TRUE(NativeAdsControl::servedAds().empty());
    EXPECT_TRUE(RuntimeControl::callLog().unanswered().empty());
  }
  std::vector<std::uint64_t> ads;
  std::shared_ptr<UIScrollView> scroll;
};

TEST_F(NativeReleaseTest, ReleasingThePluginOnTheMainThreadTearsTheFeedDownAtOnce) {
  busyFeeds();
  bridge->removePlugin("AdMob");
  expectAllTornDown();
  EXPECT_EQ(context.mainRunLoop().pendingBlocks(), 0u);
}

TEST_F(NativeReleaseTest, ReleasingThePluginOnAnotherThreadTearsTheFeedDownInALaterTurn) {
  busyFeeds();
  std::shared_ptr<Plugin> held = bridge->plugin("AdMob");
  bridge->removePlugin("AdMob");
  std::thread([held = std::move(held)]() mutable { held.reset(); }).join();
  EXPECT_FALSE(answered("fb"));
  EXPECT_EQ(overlays().size(), 2u) << "the ads outlive the plugin until the main queue runs";
  run();
  expectAllTornDown();
}

TEST(NativeAdFeedSessionsTest, AcceptSequence) {
  struct Step {
    std::int64_t sequence;
    bool accepted;
  };
  struct Case {
    const char* name;
    bool begun;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"none right after start", true, {{-1, false}, {0, true}}},
      {"0 twice", true, {{0, true}, {0, false}, {1, true}}},
      {"5 then 3", true, {{5, true}, {3, false}, {5, false}, {6, true}}},
      {"a feed never begun takes 0 and more", false, {{-1, false}, {0, true}, {0, false}}},
  };
  for (const auto& c : cases) {
    NativeAdFeedSessions sessions;
    if (c.begun) ASSERT_TRUE(sessions.beginFeed("F", "s"));
    for (const auto& step : c.steps) EXPECT_EQ(sessions.acceptSequence("F", step.sequence), step.accepted) << c.name << " " << step.sequence;
  }
  NativeAdFeedSessions sessions;
  sessions.beginFeed("F", "s");
  sessions.acceptSequence("F", 7);
  sessions.beginFeed("F", "s");  // a restart resets the sequence
  EXPECT_TRUE(sessions.acceptSequence("F", 0));
  EXPECT_TRUE(sessions.isFeedActive("F", "s"));
  EXPECT_FALSE(sessions.isFeedActive("F", "s "));
  EXPECT_FALSE(sessions.isFeedActive("G", "s"));
}

}  // namespace
