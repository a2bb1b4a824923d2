// Rewarded and rewarded interstitial ads: the reward that answers a show, server-side verification
// options, loads with neither ad nor error, clicks, and the shared full-screen rules as these two
// formats see them. Most cases run for both formats.
#include <gtest/gtest.h>

#include "AdMobPlugin/RewardAdPluginEvents.h"
#include "AdMobPlugin/RewardInterstitialAdPluginEvents.h"
#include "platform/webkit/WebKitControl.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

// Puts the rewarded and rewarded interstitial formats through shared cases, with Format supplying
// the method names, event prefix, identifier and log text that differ. A prepare loads and stores
// an ad, and a show asks the SDK to present it. The show is answered when the reward is earned,
// not when the ad appears or closes, so a show without a reward stays open. Tests run the loop
// after load, full-screen and reward callbacks before checking results. Separate suites at the end
// cover clicks, event names and a plugin not yet initialized.
const std::string kDidPresent = "RewardFullScreenDelegate Ad did present full screen content.";
const std::string kDidDismiss = "RewardFullScreenDelegate Ad did dismiss full screen content.";

// Holds what differs between the two formats, so the shared cases need no branches on behaviour.
// The name is also the suffix of the generated test names, which GoogleTest limits to letters,
// digits and underscores.
struct Format {
  std::string name;          // the SDK's ad kind, as the control face names it
  std::string prepare;       // script methods
  std::string show;
  std::string eventPrefix;   // "AdMob.onRewardedVideoAd" + "Loaded", ...
  std::string testAdUnitId;
  std::string loadFailedLog;
};

const Format kRewarded{"rewarded", "prepareRewardVideoAd", "showRewardVideoAd", "AdMob.onRewardedVideoAd",
                       "ca-app-pub-3940256099942544/1712485313", "Rewarded ad failed to load with error: "};
const Format kRewardedInterstitial{"rewardedInterstitial", "prepareRewardInterstitialAd", "showRewardInterstitialAd",
                                   "AdMob.onRewardedInterstitialAd", "ca-app-pub-3940256099942544/6978759866",
                                   "Rewarded interstitial ad failed to load with error: "};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Format. Without it a failing case would print the parameter as raw bytes.
void PrintTo(const Format& format, std::ostream* os) { *os << format.name; }

// Takes the amount as text so that it becomes an exact decimal without passing through a double.
AdReward reward(const std::string& type, const std::string& amount) { return AdReward{type, NSDecimalNumber::decimalNumberWithString(amount)}; }

// AdsTest already brings the GoogleTest base class, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second copy of that base.
class RewardedFormatsTest : public AdsTest, public ::testing::WithParamInterface<Format> {
 protected:
  RewardedFormatsTest() { call("init", "initialize"); }

  const Format& format() const { return GetParam(); }

  // Prepares an ad of the format and lets its load deliver one; answers the ad's id.
  std::uint64_t prepare(const std::string& callId, json options = json::object(), const Format* other = nullptr) {
    // A case can pass the other format to prepare its ad, while the fixture's show stays with the
    // format under test.
    const Format& f = other ? *other : format();
    call(callId, f.prepare, std::move(options));
    const auto id = onlyPendingLoad();
    // The response information is present but empty, which is why the paid event below carries
    // empty strings for the network and the impression.
    EXPECT_TRUE(AdsControl::loadSucceeds(id, std::make_shared<ResponseInfo>()));
    run();
    return id;
  }
  // Shows, and answers the id of the ad the SDK was asked to present (0 for none).
  std::uint64_t show(const std::string& callId, json options = json::object()) {
    // Compares the counts before and after, so a refused show gives 0 and not the id of an earlier
    // presentation.
    const auto before = AdsControl::presentations().size();
    call(callId, format().show, std::move(options));
    const auto after = AdsControl::presentations();
    return after.size() > before ? after.back().adId : 0;
  }
  void presentAndDismiss(std::uint64_t adId) {
    ASSERT_TRUE(AdsControl::presentAd(adId));
    ASSERT_TRUE(AdsControl::dismissAd(adId));
    run();
  }
  // Reports the reward and then runs the loop, so the reward event and the answer are there when
  // this returns. It also works for an ad already closed or never put on screen.
  void earn(std::uint64_t adId, const AdReward& r) {
    ASSERT_TRUE(AdsControl::earnReward(adId, r));
    run();
  }
  std::string eventName(const std::string& outcome) const { return format().eventPrefix + outcome; }
  // Takes only the part after the format's prefix: for the rewarded format "Loaded" looks for
  // "AdMob.onRewardedVideoAdLoaded". The first match wins, so clear the recorder before looking
  // for a repeated event.
  json event(const std::string& outcome) const {
    for (const auto& l : lines("event"))
      if (l["event"] == eventName(outcome)) return l["data"];
    ADD_FAILURE() << "no event " << eventName(outcome);
    return json();
  }
};

TEST_P(RewardedFormatsTest, ShowIsAnsweredWithTheRewardWhenTheUserEarnsIt) {
  const auto adId = prepare("p", {{"adId", "A"}});
  EXPECT_EQ(resolved("p"), (json{{"adUnitId", "A"}}));
  EXPECT_EQ(event("Loaded"), (json{{"adUnitId", "A"}}));
  EXPECT_TRUE(logLines().empty());

  EXPECT_EQ(show("s"), adId);
  // An interstitial show is resolved at this point. Here the call has to stay open until the
  // reward arrives.
  EXPECT_FALSE(answered("s"));
  EXPECT_EQ(presentation()->from, root);
  EXPECT_EQ(presentation()->format, format().name);

  context.recorder().clear();
  ASSERT_TRUE(AdsControl::presentAd(adId));
  run();
  // The event goes out before the page's media are suspended.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"screen", "log", "event", "webMediaSuspended"}));
  EXPECT_EQ(logLines(), (std::vector<std::string>{kDidPresent}));
  EXPECT_EQ(event("Showed"), json::object());
  EXPECT_FALSE(answered("s"));

  context.recorder().clear();
  earn(adId, reward("coins", "12.5"));
  // One reward causes both the event and the answer, with the event first and the same data in
  // each.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"event", "answer"}));
  const json earned{{"type", "coins"}, {"amount", 12.5}};
  EXPECT_EQ(event("Reward"), earned);
  EXPECT_EQ(resolved("s"), earned);
  // The exact decimal has to reach the script as a JSON number, not as the text "12.5".
  EXPECT_TRUE(resolved("s")["amount"].is_number());

  context.recorder().clear();
  ASSERT_TRUE(AdsControl::dismissAd(adId));
  run();
  EXPECT_EQ(kinds(), (std::vector<std::string>{"screen", "log", "event", "webMediaSuspended"}));
  EXPECT_EQ(logLines(), (std::vector<std::string>{kDidDismiss}));
  EXPECT_EQ(event("Dismissed"), json::object());
  EXPECT_FALSE(WebKitControl::isMediaSuspended(*root->webView()));

  show("again");
  EXPECT_EQ(rejected("again"), "No ad prepared");
}

// Closing without a reward neither resolves nor rejects the show, but it does end the showing, so
// the next show is accepted. Callers cannot rely on an answer to learn that the ad was closed. The
// Dismissed event tells them.
TEST_P(RewardedFormatsTest, ClosedBeforeTheRewardTheShowNeverSettlesAndTheNextShowIsAccepted) {
  const auto a = prepare("pa", {{"adId", "A"}});
  const auto b = prepare("pb", {{"adId", "B"}});
  EXPECT_EQ(show("s1", {{"adId", "A"}}), a);
  presentAndDismiss(a);
  EXPECT_EQ(event("Dismissed"), json::object());
  EXPECT_FALSE(answered("s1"));

  // A showed by name: B is still the last prepared one.
  EXPECT_EQ(show("s2"), b);
  EXPECT_FALSE(answered("s2"));

  // A reward the ad network reports after the close still answers the first show.
  earn(a, reward("lives", "3"));
  EXPECT_EQ(resolved("s1"), (json{{"type", "lives"}, {"amount", 3}}));
  EXPECT_FALSE(answered("s2"));
}

TEST_P(RewardedFormatsTest, OnlyTheAdOfTheFormatClosedLastKeepsALateRewardPendingAndEarlierOnesAreReleased) {
  const Format& other = format().name == "rewarded" ? kRewardedInterstitial : kRewarded;
  const auto a = prepare("pa", {{"adId", "A"}});
  const auto o = prepare("po", {{"adId", "O"}}, &other);
  const auto b = prepare("pb", {{"adId", "B"}});
  show("s1", {{"adId", "A"}});
  presentAndDismiss(a);
  call("so", other.show);
  presentAndDismiss(o);  // an ad of the other format closing leaves A's reward pending
  ASSERT_EQ(AdsControl::rewardsPending().size(), 2u);
  // The control face tells the ads the user closed from the one not shown yet.
  std::vector<std::pair<std::uint64_t, bool>> closed;
  for (const auto& loaded : AdsControl::loadedAds()) closed.emplace_back(loaded.id, loaded.dismissed);
  EXPECT_EQ(closed, (std::vector<std::pair<std::uint64_t, bool>>{{a, true}, {o, true}, {b, false}}));
  show("s2", {{"adId", "B"}});
  presentAndDismiss(b);

  // B closed after A: A's reward is gone, and the SDK holds A no more.
  std::vector<std::uint64_t> pending;
  for (const auto& p : AdsControl::rewardsPending()) pending.push_back(p.adId);
  EXPECT_EQ(pending, (std::vector<std::uint64_t>{o, b}));
  EXPECT_FALSE(AdsControl::earnReward(a, reward("lives", "3")));
  for (const auto& loaded : AdsControl::loadedAds()) EXPECT_NE(loaded.id, a);
  earn(b, reward("lives", "1"));
  EXPECT_EQ(resolved("s2"), (json{{"type", "lives"}, {"amount", 1}}));
  EXPECT_FALSE(answered("s1"));
}

// An interstitial load that ends this way counts as loaded, while these formats reject it. There
// is no SDK error to pass on, so the rejection has neither a code nor an error object.
TEST_P(RewardedFormatsTest, LoadWithNeitherAdNorErrorFailsWithoutEventOrLogLine) {
  call("p", format().prepare, {{"adId", "A"}});
  ASSERT_TRUE(AdsControl::loadEndsEmpty(onlyPendingLoad()));
  run();
  const auto a = answer("p");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, CallAnswer::Kind::Rejected);
  EXPECT_EQ(a->message, "Loading failed");
  EXPECT_FALSE(a->code);
  EXPECT_FALSE(a->error);
  EXPECT_TRUE(eventNames().empty());
  EXPECT_TRUE(logLines().empty());
  show("s");
  EXPECT_EQ(rejected("s"), "No ad prepared");
}

TEST_P(RewardedFormatsTest, LoadErrorRejectsWithItsCodeAndKeepsAnEarlierAdReady) {
  const auto earlier = prepare("p1", {{"adId", "A"}});
  call("p2", format().prepare, {{"adId", "A"}});
  ASSERT_TRUE(AdsControl::loadFails(onlyPendingLoad(), 3, "No fill %s %@"));
  run();
  const auto a = answer("p2");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->message, "No fill %s %@");
  EXPECT_EQ(a->code, "3");
  ASSERT_TRUE(a->error);
  EXPECT_EQ(logLines(), (std::vector<std::string>{format().loadFailedLog + "No fill %s %@"}));
  EXPECT_EQ(event("FailedToLoad"), (json{{"code", 3}, {"message", "No fill %s %@"}}));
  // The failed load for the same unit does not remove the ad that was already stored.
  EXPECT_EQ(show("s"), earlier);
}

TEST_P(RewardedFormatsTest, NoAdUnderTheIdentifierIsNotReadyWithoutALogLine) {
  prepare("p", {{"adId", "real"}, {"isTesting", true}});
  EXPECT_EQ(resolved("p"), (json{{"adUnitId", format().testAdUnitId}}));
  context.recorder().clear();
  // An empty string is still a string, so it counts as a given identifier and is looked up as
  // such. If it were treated as missing, the show would take the last prepared ad.
  for (const std::string adId : {"real", ""}) {
    show("s" + adId, {{"adId", adId}});
    EXPECT_EQ(rejected("s" + adId), "Reward Video is Not Ready Yet") << "adId \"" << adId << "\"";
  }
  EXPECT_TRUE(logLines().empty());
  // The refused shows leave the ad in place, and it can still be shown without a name.
  EXPECT_EQ(show("unnamed"), AdsControl::loadedAds().front().id);
  EXPECT_EQ(presentation()->adUnitId, format().testAdUnitId);
}

TEST_P(RewardedFormatsTest, FailedPresentReportsCodeZeroAnswersNothingAndDropsTheAd) {
  const auto adId = prepare("p", {{"adId", "A"}});
  show("s");
  context.recorder().clear();
  ASSERT_TRUE(AdsControl::failToPresentAd(adId, 11, "Ad expired"));
  run();
  EXPECT_EQ(logLines(), (std::vector<std::string>{"RewardFullScreenDelegate Ad failed to present full screen content with error Ad expired."}));
  // The SDK's code 11 is replaced by 0, and only its description is passed on.
  EXPECT_EQ(event("FailedToShow"), (json{{"code", 0}, {"message", "Ad expired"}}));
  EXPECT_TRUE(context.recorder().values("webMediaSuspended").empty());
  // The failure does not settle the call either, so the FailedToShow event is the page's only
  // notice of it.
  EXPECT_FALSE(answered("s"));
  show("again", {{"adId", "A"}});
  EXPECT_EQ(rejected("again"), "Reward Video is Not Ready Yet");
}

TEST_P(RewardedFormatsTest, OneAdOfTheFormatAtATimeButOtherFormatsAreNotRefused) {
  const auto a = prepare("pa", {{"adId", "A"}});
  prepare("pb", {{"adId", "B"}});
  // Picks the format that is not under test, so the independence of the two is checked in both
  // directions.
  const Format& other = format().name == "rewarded" ? kRewardedInterstitial : kRewarded;
  prepare("po", {{"adId", "O"}}, &other);
  call("pi", "prepareInterstitial", {{"adId", "I"}});
  ASSERT_TRUE(AdsControl::loadSucceeds(onlyPendingLoad(), nullptr));
  run();

  EXPECT_EQ(show("s1", {{"adId", "A"}}), a);
  show("busy", {{"adId", "B"}});
  EXPECT_EQ(rejected("busy"), "An ad is already showing");
  call("other", other.show);
  call("interstitial", "showInterstitial");
  EXPECT_EQ(resolved("interstitial"), json::object());
  // An open call alone does not show that the other format was accepted, since it waits for its
  // reward. The count below settles it: A, the other format's ad and the interstitial make 3, and
  // the busy show adds none.
  EXPECT_FALSE(answered("other"));
  EXPECT_EQ(AdsControl::presentations().size(), 3u);
}

TEST_P(RewardedFormatsTest, PaidEventGoesOutUnderTheFormatsImpressionEvent) {
  const auto adId = prepare("p", {{"adId", "A"}});
  ASSERT_TRUE(AdsControl::reportPaidValue(adId, AdValue{NSDecimalNumber::decimalNumberWithString("0.0015"), "USD", AdValue::Precision::Precise}));
  // 0.0015 becomes 1500 micros, and Precise is sent as 3. The event is expected without running
  // the loop.
  EXPECT_EQ(event("Impression"), (json{{"adUnitId", "A"},
                                       {"valueMicros", 1500},
                                       {"currencyCode", "USD"},
                                       {"precision", 3},
                                       {"networkName", ""},
                                       {"impressionId", ""}}));
}

TEST_P(RewardedFormatsTest, SsvOptionBecomesTheAdsServerSideVerificationOptions) {
  struct Case {
    const char* name;
    json options;
    bool attached;
    std::optional<std::string> customRewardString;
    std::optional<std::string> userIdentifier;
    std::vector<std::string> log;
  };
  // Options are attached whenever ssv is an object, even an empty one. A value that is not a
  // string is left unset and is not logged, and an ssv that is not an object counts as absent. The
  // "%s" has to come through unchanged in both the option and the log line.
  const std::vector<Case> cases = {
      {"both strings", {{"ssv", {{"customData", "level-3 %s"}, {"userId", "user-7"}}}}, true, "level-3 %s", "user-7",
       {"Sending Custom Data: level-3 %s to SSV callback", "Sending UserId: user-7 to SSV callback"}},
      {"user only", {{"ssv", {{"userId", "user-7"}}}}, true, std::nullopt, "user-7", {"Sending UserId: user-7 to SSV callback"}},
      {"empty object", {{"ssv", json::object()}}, true, std::nullopt, std::nullopt, {}},
      {"values not strings", {{"ssv", {{"customData", 5}, {"userId", nullptr}}}}, true, std::nullopt, std::nullopt, {}},
      {"ssv not an object", {{"ssv", "user-7"}}, false, std::nullopt, std::nullopt, {}},
      {"no ssv", json::object(), false, std::nullopt, std::nullopt, {}},
  };
  int n = 0;
  for (const auto& c : cases) {
    json options = c.options;
    // Gives each case its own unit, so the options read back belong to the ad of that case.
    options["adId"] = "unit/" + std::to_string(n);
    context.recorder().clear();
    const auto adId = prepare("p" + std::to_string(n++), options);
    // n was already advanced by the prepare above, so n - 1 names the same call.
    EXPECT_EQ(resolved("p" + std::to_string(n - 1)), (json{{"adUnitId", options["adId"]}})) << c.name;
    EXPECT_EQ(logLines(), c.log) << c.name;
    const auto ssv = AdsControl::serverSideVerificationOptions(adId);
    ASSERT_EQ(ssv != nullptr, c.attached) << c.name;
    // Without attached options there are no fields left to compare.
    if (!ssv) continue;
    EXPECT_EQ(ssv->customRewardString, c.customRewardString) << c.name;
    EXPECT_EQ(ssv->userIdentifier, c.userIdentifier) << c.name;
  }
}

// The open call does not depend on the plugin staying alive, but the event does. The answer
// therefore still arrives after the plugin is removed, and the Reward event does not.
TEST_P(RewardedFormatsTest, ARewardAfterThePluginIsReleasedStillAnswersTheShowWithoutAnEvent) {
  const auto adId = prepare("p", {{"adId", "A"}});
  ASSERT_EQ(show("s"), adId);
  ASSERT_TRUE(AdsControl::presentAd(adId));
  run();
  bridge->removePlugin("AdMob");  // the runtime lets the plugin go while the ad is on screen
  run();
  earn(adId, reward("coins", "5"));
  EXPECT_EQ(resolved("s"), (json{{"type", "coins"}, {"amount", 5}}));
  // The recorder still holds events sent before the removal, so the check is for the Reward event
  // alone and not for an empty list.
  for (const auto& l : lines("event")) EXPECT_NE(l["event"], eventName("Reward"));
}

// Each shared case runs once per format. The suffix comes from Format::name, and GoogleTest needs
// it to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(BothFormats, RewardedFormatsTest, ::testing::Values(kRewarded, kRewardedInterstitial),
                         [](const auto& info) { return info.param.name; });

// For cases where the two formats behave differently or have to be compared side by side, which
// the parameterized suite cannot express.
class RewardedTest : public AdsTest {
 protected:
  RewardedTest() { call("init", "initialize"); }
};

TEST_F(RewardedTest, AClickIsReportedForRewardedAdsOnly) {
  call("pr", "prepareRewardVideoAd", {{"adId", "R"}});
  call("pri", "prepareRewardInterstitialAd", {{"adId", "RI"}});
  // Both loads are pending at once here, so the loop ends each of them in turn.
  for (const auto& load : AdsControl::pendingLoads()) ASSERT_TRUE(AdsControl::loadSucceeds(load.id, nullptr));
  run();
  call("sr", "showRewardVideoAd");
  call("sri", "showRewardInterstitialAd");
  const auto shown = AdsControl::presentations();
  // Neither show blocks the other, because the limit of one ad at a time applies within a format.
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& p : shown) ASSERT_TRUE(AdsControl::presentAd(p.adId));
  run();
  context.recorder().clear();
  for (const auto& p : shown) ASSERT_TRUE(AdsControl::clickAd(p.adId));
  run();
  // Both ads are clicked, but only the rewarded one sends an event. The click is not logged and
  // does not answer the open show.
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"AdMob.onRewardedVideoAdClicked"}));
  EXPECT_EQ(lines("event")[0]["data"], json::object());
  EXPECT_TRUE(logLines().empty());
  EXPECT_FALSE(answered("sr"));
}

// Each conversion knows only the names of its own format, so a valid name of the other format
// gives no match.
TEST_F(RewardedTest, EventNamesConvertBackOnlyOnAnExactMatch) {
  EXPECT_EQ(rewardAdPluginEventsFromRawValue("onRewardedVideoAdClicked"), RewardAdPluginEvents::adClicked);
  EXPECT_EQ(rewardAdPluginEventsFromRawValue("onRewardedInterstitialAdReward"), std::nullopt);
  EXPECT_EQ(rewardInterstitialAdPluginEventsFromRawValue("onRewardedInterstitialAdReward"), RewardInterstitialAdPluginEvents::Rewarded);
  EXPECT_EQ(rewardInterstitialAdPluginEventsFromRawValue("onRewardedVideoAdClicked"), std::nullopt);
  EXPECT_EQ(rawValue(RewardAdPluginEvents::AdImpression), "onRewardedVideoAdImpression");
  EXPECT_EQ(rawValue(RewardInterstitialAdPluginEvents::AdImpression), "onRewardedInterstitialAdImpression");
}

// Skips initialize, so loads and shows run without the back-reference.
class RewardedBeforeInitializeTest : public AdsTest {};

// The missing back-reference silences events and leaves a show that has an ad unanswered, but
// prepares are still resolved or rejected. A show with nothing prepared is rejected too, as that
// check comes first.
TEST_F(RewardedBeforeInitializeTest, LoadsAnswerWithoutEventsAndShowsStayUnanswered) {
  call("nothing", "showRewardVideoAd");
  EXPECT_EQ(rejected("nothing"), "No ad prepared");
  call("p", "prepareRewardVideoAd", {{"adId", "A"}});
  ASSERT_TRUE(AdsControl::loadSucceeds(onlyPendingLoad(), nullptr));
  run();
  EXPECT_EQ(resolved("p"), (json{{"adUnitId", "A"}}));
  call("e", "prepareRewardInterstitialAd", {{"adId", "B"}});
  ASSERT_TRUE(AdsControl::loadEndsEmpty(onlyPendingLoad()));
  run();
  EXPECT_EQ(rejected("e"), "Loading failed");
  call("s", "showRewardVideoAd");
  EXPECT_FALSE(answered("s"));
  EXPECT_TRUE(AdsControl::presentations().empty());
  EXPECT_TRUE(eventNames().empty());
}

}  // namespace
