// Banner ads: showing and placing, sizes and positions, hiding, resuming and removing, refreshes,
// failures, the other callbacks and the paid event, and the cases without plugin or root view.
#include <gtest/gtest.h>

#include "AdMobPlugin/BannerExecutor.h"
#include "platform/ads/BannerControl.h"
#include "platform/ads/BannerView.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

// Plays both sides of a banner's life: page calls enter through the plugin, BannerControl then
// acts as the ad network, and the answers, log lines, screen changes and events are compared. A
// show resolves and starts a load, but the view enters the window when an ad is received and the
// main queue has run, so a receive or a failure is followed by run() before its effects are
// checked. The recorder accumulates everything, which is why tests clear it just before the step
// they examine. Most tests call initialize() first, because banner calls behave differently
// without it.
const std::string kTestBanner = "ca-app-pub-3940256099942544/6300978111";

class BannerTest : public AdsTest {
 protected:
  void initialize() { call("init", "initialize"); }

  // The newest banner that started loading; fails the test when there is none.
  BannerState newest() const {
    // The list is in creation order, so the last entry is the newest. A removed banner can still
    // be listed, which lets a test look at its delegate afterwards.
    auto all = BannerControl::banners();
    if (all.empty()) {
      // ADD_FAILURE is used because a fatal ASSERT cannot stand in a function that returns a
      // value. The test goes on with an empty state.
      ADD_FAILURE() << "no banner";
      return {};
    }
    return all.back();
  }
  // Null when no placed banner carries the tag, so tests also use the result as a yes or no.
  std::shared_ptr<UIView> tagged() const { return root->view()->viewWithTag(BannerExecutor::bannerTag); }
  // Shows a banner and lets its first ad arrive.
  BannerState placed(const std::string& callId, json options = json::object()) {
    // The order matters: the load must have started before its id can be read, and the placement
    // happens in run(), not in receiveAd itself.
    call(callId, "showBanner", std::move(options));
    const auto id = newest().id;
    EXPECT_TRUE(BannerControl::receiveAd(id, std::make_shared<ResponseInfo>()));
    run();
    // Read again because the earlier state is a snapshot taken before placement, without the final
    // frame.
    return newest();
  }
  std::vector<json> eventsNamed(const std::string& name) const {
    std::vector<json> out;
    // The prefix is added here, so callers pass the bare name, such as "bannerAdPaid". The data
    // keeps the order of sending.
    for (const auto& l : lines("event"))
      if (l["event"] == "AdMob." + name) out.push_back(l["data"]);
    return out;
  }
};

TEST_F(BannerTest, ShowWithNoOptionsLoadsTheAdaptiveTestBannerAndPlacesItAtTheBottomWhenItsAdArrives) {
  initialize();
  // Set before the show because the adaptive width is worked out when the load starts. The order
  // is top, left, bottom, right, so 390 - 10 - 20 leaves 360.
  UIKitControl::setSafeAreaInsets(*root->view(), UIEdgeInsets{47, 10, 34, 20});
  call("s", "showBanner");
  EXPECT_EQ(resolved("s"), json::object());
  auto banner = newest();
  EXPECT_EQ(banner.adUnitId, kTestBanner);
  EXPECT_EQ(banner.sizeName, "anchoredAdaptive");
  EXPECT_EQ(banner.frame.size.width, 360);  // 390 less the side insets
  EXPECT_TRUE(banner.request->adNetworkExtras().empty());
  EXPECT_EQ(banner.rootViewController, root);
  // The call is already resolved here: the answer means that loading began, not that a banner is
  // visible.
  EXPECT_FALSE(banner.inWindow);
  EXPECT_TRUE(eventNames().empty());

  context.recorder().clear();
  // An ad without response information must still be placed.
  ASSERT_TRUE(BannerControl::receiveAd(banner.id, nullptr));
  run();
  banner = newest();
  EXPECT_TRUE(banner.inWindow);
  // Centred on the root view itself, bottom on the safe area's bottom.
  EXPECT_EQ(banner.frame.origin.x, 15);
  // The x of 15 above is (390 - 360) / 2. Centring in the safe area would give 10 instead, since
  // the side insets differ. The bottom edge is at 810.
  EXPECT_EQ(banner.frame.origin.y + banner.frame.size.height, 844 - 34);
  // The page hears of the new size after the view is on screen and before it hears that the ad
  // loaded.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"log", "screen", "event", "event"}));
  EXPECT_EQ(logLines(), (std::vector<std::string>{"bannerViewDidReceiveAd"}));
  EXPECT_EQ(lines("screen")[0]["screen"]["shown"], true);
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"AdMob.bannerAdSizeChanged", "AdMob.bannerAdLoaded"}));
  const auto size = eventsNamed("bannerAdSizeChanged")[0];
  // The type is tested on its own because JSON equality treats 360 and 360.0 as the same number.
  EXPECT_TRUE(size["width"].is_number_float());
  EXPECT_EQ(size["width"].get<double>(), 360);
  EXPECT_EQ(size["height"].get<double>(), banner.frame.size.height);
  EXPECT_EQ(tagged()->tag(), BannerExecutor::bannerTag);
  // If it were left on, the autoresizing mask would add constraints of its own that compete with
  // the ones that place the banner.
  EXPECT_FALSE(tagged()->translatesAutoresizingMaskIntoConstraints());
}

TEST_F(BannerTest, EachSizeNameGetsItsSizeAndEveryOtherTextTheAdaptiveOne) {
  initialize();
  struct Case {
    json adSize;
    std::string sizeName;
  };
  // Names match with exact case, so "banner" falls back to the adaptive size, and so does a value
  // that is not text, such as 42.
  const std::vector<Case> cases = {
      {"BANNER", "320x50"},           {"LARGE_BANNER", "320x100"},        {"FULL_BANNER", "468x60"},
      {"LEADERBOARD", "728x90"},      {"MEDIUM_RECTANGLE", "300x250"},    {"SMART_BANNER", "smartBannerPortrait"},
      {"WIDE_SKYSCRAPER", "anchoredAdaptive"}, {"banner", "anchoredAdaptive"}, {"ADAPTIVE_BANNER", "anchoredAdaptive"},
      {42, "anchoredAdaptive"},
  };
  for (const auto& c : cases) {
    // No ad has to arrive, since the size is fixed when the load starts. Each show replaces the
    // banner of the previous case.
    call("s", "showBanner", {{"adSize", c.adSize}});
    EXPECT_EQ(newest().sizeName, c.sizeName) << c.adSize;
  }
}

TEST_F(BannerTest, PositionAndMarginPinTheTopOrTheBottomEdgeOfTheSafeArea) {
  initialize();
  UIKitControl::setSafeAreaInsets(*root->view(), UIEdgeInsets{47, 0, 34, 0});
  struct Case {
    json position;
    json margin;
    bool top;
    double edge;
  };
  // A positive margin moves the banner up at either edge: 47 - 10 = 37 for its top, 844 - 34 - 10
  // = 800 for its bottom. A negative one moves it down, so -5 gives 52. A margin given as text
  // counts as zero, and an unknown or absent position means the bottom.
  const std::vector<Case> cases = {
      {"TOP_CENTER", 10, true, 47 - 10},  {"TOP_CENTER", -5, true, 47 + 5}, {"BOTTOM_CENTER", 10, false, 844 - 34 - 10},
      {"", 0, false, 844 - 34},           {"top_center", 0, false, 844 - 34}, {nullptr, "10", false, 844 - 34},
  };
  for (const auto& c : cases) {
    json options = {{"adSize", "BANNER"}, {"margin", c.margin}};
    // A null position in the table stands for an option the page left out altogether.
    if (!c.position.is_null()) options["position"] = c.position;
    const auto banner = placed("s", options);
    const auto frame = banner.frame;
    EXPECT_EQ(c.top ? frame.origin.y : frame.origin.y + frame.size.height, c.edge) << options;
    EXPECT_EQ(frame.origin.x, (390 - 320) / 2) << options;
  }
}

TEST_F(BannerTest, ASecondShowTakesTheOldBannerOffAtOnceAndShowsTheNewOneWhenItsAdArrives) {
  initialize();
  // The npa option is what adds the single network extra checked next.
  placed("first", {{"adId", "A"}, {"npa", true}});
  EXPECT_EQ(newest().request->adNetworkExtras().size(), 1u);
  context.recorder().clear();
  call("second", "showBanner", {{"adId", "B"}});
  EXPECT_EQ(resolved("second"), json::object());
  EXPECT_EQ(logLines(), (std::vector<std::string>{"AdMob: find subView"}));
  // The frame is copied from the recorded line itself, so the comparison fixes the other fields
  // and leaves the frame open.
  EXPECT_EQ(lines("screen").at(0)["screen"], (json{{"banner", "A"}, {"shown", false}, {"frame", lines("screen")[0]["screen"]["frame"]}}));
  EXPECT_FALSE(tagged());
  // The new view is the executor's delegate again, the old one is released.
  const auto banners = BannerControl::banners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].adUnitId, "B");
  EXPECT_TRUE(banners[0].hasDelegate);
  ASSERT_TRUE(BannerControl::receiveAd(banners[0].id, nullptr));
  run();
  // The ad unit is read from the view found in the hierarchy, which proves that B itself was
  // placed and not merely loaded.
  EXPECT_EQ(std::dynamic_pointer_cast<BannerView>(tagged())->adUnitID(), "B");
}

TEST_F(BannerTest, HideAndResumeKeepTheBannerInPlaceAndReportItsSize) {
  initialize();
  const auto banner = placed("s", {{"adSize", "BANNER"}});
  context.recorder().clear();
  call("hide", "hideBanner");
  EXPECT_EQ(resolved("hide"), json::object());
  // Hiding sets a flag and leaves the view under its tag. That is why resume can find it again
  // without a new load.
  EXPECT_TRUE(tagged()->isHidden());
  EXPECT_EQ(logLines(), (std::vector<std::string>{"AdMob: find subView for hideBanner"}));
  EXPECT_EQ(eventsNamed("bannerAdSizeChanged"), (std::vector<json>{json{{"width", 0}, {"height", 0}}}));
  EXPECT_TRUE(eventsNamed("bannerAdSizeChanged")[0]["width"].is_number_integer());

  // A refresh of a hidden banner keeps it hidden but still reports.
  context.recorder().clear();
  // A refresh takes the same path as the first ad, so it places the view again and reports 320 by
  // 50 even while hidden.
  ASSERT_TRUE(BannerControl::receiveAd(banner.id, nullptr));
  run();
  EXPECT_TRUE(tagged()->isHidden());
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"AdMob.bannerAdSizeChanged", "AdMob.bannerAdLoaded"}));
  // Each placement adds two more constraints; the view stays one subview.
  EXPECT_EQ(root->view()->constraints().size(), 4u);
  EXPECT_EQ(std::count(root->view()->subviews().begin(), root->view()->subviews().end(), tagged()), 1);

  context.recorder().clear();
  call("resume", "resumeBanner");
  EXPECT_EQ(resolved("resume"), json::object());
  EXPECT_FALSE(tagged()->isHidden());
  EXPECT_EQ(logLines(), (std::vector<std::string>{"AdMob: find subView for resumeBanner"}));
  EXPECT_EQ(eventsNamed("bannerAdSizeChanged"), (std::vector<json>{json{{"width", 320.0}, {"height", 50.0}}}));
}

TEST_F(BannerTest, HideRunsOneMainQueueTurnLaterSoAResumeIssuedAfterItRunsFirst) {
  initialize();
  placed("s");
  // Both issued from the main thread, hide first, before the main queue runs.
  plugin()->hideBanner(RuntimeControl::makeCall("hide", "hideBanner"));
  plugin()->resumeBanner(RuntimeControl::makeCall("resume", "resumeBanner"));
  run();
  EXPECT_EQ(resolved("resume"), json::object());
  EXPECT_EQ(resolved("hide"), json::object());
  // Resume clears the hidden flag and hide sets it, so a hidden banner at the end shows that hide
  // ran last.
  EXPECT_TRUE(tagged()->isHidden());
}

TEST_F(BannerTest, WithNoBannerResumeRejectsWhileHideAndRemoveStillResolve) {
  initialize();
  placed("s");
  call("remove", "removeBanner");
  EXPECT_EQ(resolved("remove"), json::object());
  EXPECT_FALSE(tagged());
  // Without a delegate, later callbacks of the removed view no longer reach the executor.
  EXPECT_FALSE(newest().hasDelegate);
  context.recorder().clear();
  call("resume", "resumeBanner");
  EXPECT_EQ(rejected("resume"), "AdMob: not find subView for resumeBanner");
  EXPECT_EQ(answer("resume")->code, std::nullopt);
  call("hide", "hideBanner");
  EXPECT_EQ(resolved("hide"), json::object());
  call("remove2", "removeBanner");
  EXPECT_EQ(resolved("remove2"), json::object());
  // Two lines for three calls: removing when there is no banner logs nothing.
  EXPECT_EQ(logLines(), (std::vector<std::string>{"AdMob: not find subView for resumeBanner",
                                                  "AdMob: not find subView for resumeBanner for hideBanner"}));
  // Hide sends the zero size even though it found no view to hide. Neither the rejected resume nor
  // the second remove adds a size event.
  EXPECT_EQ(eventsNamed("bannerAdSizeChanged"), (std::vector<json>{json{{"width", 0}, {"height", 0}}}));
}

TEST_F(BannerTest, AFailedRefreshTakesThePlacedBannerOffAndSendsZerosBeforeTheFailure) {
  initialize();
  const auto banner = placed("s");
  context.recorder().clear();
  ASSERT_TRUE(BannerControl::failToReceiveAd(banner.id, 3, "No ad to show."));
  run();
  EXPECT_FALSE(tagged());
  EXPECT_EQ(logLines(), (std::vector<std::string>{"bannerView:didFailToReceiveAdWithError: No ad to show.", "AdMob: find subView"}));
  // The page first learns that the banner takes no space, then why.
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"AdMob.bannerAdSizeChanged", "AdMob.bannerAdFailedToLoad"}));
  // The network's code 3 does not reach the page: the event carries 0, and the text alone tells
  // failures apart.
  EXPECT_EQ(eventsNamed("bannerAdFailedToLoad")[0], (json{{"code", 0}, {"message", "No ad to show."}}));
  // Its delegate is cleared: a later refresh of that view reaches nobody.
  context.recorder().clear();
  ASSERT_TRUE(BannerControl::receiveAd(banner.id, nullptr));
  run();
  EXPECT_TRUE(logLines().empty());
}

TEST_F(BannerTest, AFailedFirstLoadKeepsTheViewAsDelegateSoALaterAdStillPlacesIt) {
  initialize();
  call("s", "showBanner");
  const auto id = newest().id;
  ASSERT_TRUE(BannerControl::failToReceiveAd(id, 2, "Network error"));
  run();
  // There is no "find subView" line because nothing had been placed yet. That is also why the
  // delegate survives here, unlike after a failed refresh.
  EXPECT_EQ(logLines(), (std::vector<std::string>{"bannerView:didFailToReceiveAdWithError: Network error"}));
  EXPECT_TRUE(newest().hasDelegate);
  ASSERT_TRUE(BannerControl::receiveAd(id, nullptr));
  run();
  EXPECT_TRUE(tagged());
}

TEST_F(BannerTest, OtherCallbacksAndThePaidValueGoOutAsEvents) {
  initialize();
  call("s", "showBanner", {{"adId", "A"}});
  const auto id = newest().id;
  // These two texts come back in the paid event as impressionId and networkName.
  ASSERT_TRUE(BannerControl::receiveAd(id, std::make_shared<ResponseInfo>(ResponseInfo{"resp-1", ResponseInfo::AdNetworkResponseInfo{"Net"}})));
  run();
  context.recorder().clear();
  BannerControl::recordImpression(id);
  BannerControl::presentScreen(id);
  BannerControl::dismissScreen(id);
  // The value is sent in millionths of the currency unit: 0.0015 times 1,000,000 is 1500.
  // Estimated goes out as 1.
  BannerControl::reportPaidValue(id, AdValue{NSDecimalNumber::decimalNumberWithString("0.0015"), "EUR", AdValue::Precision::Estimated});
  run();
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"AdMob.bannerAdImpression", "AdMob.bannerAdOpened", "AdMob.bannerAdClosed",
                                                    "AdMob.bannerAdPaid"}));
  EXPECT_EQ(eventsNamed("bannerAdPaid")[0], (json{{"adUnitId", "A"}, {"valueMicros", 1500}, {"currencyCode", "EUR"}, {"precision", 1},
                                                  {"networkName", "Net"}, {"impressionId", "resp-1"}}));
}

TEST_F(BannerTest, APaidValueOfABannerWithoutResponseInformationSendsEmptyStrings) {
  initialize();
  call("s", "showBanner", {{"adId", "A"}});
  // No ad was received, so the view has no response information. The paid event must still go out,
  // with both texts present but empty.
  BannerControl::reportPaidValue(newest().id, AdValue{NSDecimalNumber::decimalNumberWithString("1"), "USD", AdValue::Precision::Precise});
  run();
  const auto paid = eventsNamed("bannerAdPaid").at(0);
  EXPECT_EQ(paid["networkName"], "");
  EXPECT_EQ(paid["impressionId"], "");
  EXPECT_EQ(paid["valueMicros"], 1000000);
}

TEST_F(BannerTest, BeforeInitializeShowAndResumeNeverAnswerWhileHideAndRemoveResolveSilently) {
  call("s", "showBanner");
  call("resume", "resumeBanner");
  call("hide", "hideBanner");
  call("remove", "removeBanner");
  // Neither resolved nor rejected: the page would wait on these two calls.
  EXPECT_FALSE(answered("s"));
  EXPECT_FALSE(answered("resume"));
  EXPECT_EQ(resolved("hide"), json::object());
  EXPECT_EQ(resolved("remove"), json::object());
  EXPECT_TRUE(BannerControl::banners().empty());
  // Hide sends no zero size here, whereas after initialize it does so even without a banner.
  EXPECT_TRUE(eventNames().empty());
  EXPECT_TRUE(logLines().empty());
}

TEST_F(BannerTest, WithoutARootViewControllerNothingIsPlacedAndOnlyHideAndRemoveAnswer) {
  initialize();
  call("s", "showBanner");
  const auto id = newest().id;
  // Taken away after the load began, so the ad arrives with nowhere to be placed.
  window->setRootViewController(nullptr);
  context.recorder().clear();
  ASSERT_TRUE(BannerControl::receiveAd(id, nullptr));
  run();
  EXPECT_EQ(logLines(), (std::vector<std::string>{"bannerViewDidReceiveAd"}));
  EXPECT_TRUE(eventNames().empty());
  call("s2", "showBanner");
  call("resume", "resumeBanner");
  call("hide", "hideBanner");
  call("remove", "removeBanner");
  EXPECT_FALSE(answered("s2"));
  EXPECT_FALSE(answered("resume"));
  EXPECT_EQ(resolved("hide"), json::object());
  EXPECT_EQ(resolved("remove"), json::object());
  // One event, from hide, which reports zeros once initialized even when it has no root view to
  // search.
  EXPECT_EQ(eventsNamed("bannerAdSizeChanged"), (std::vector<json>{json{{"width", 0}, {"height", 0}}}));
  // The one line is the ad's arrival. The four calls after it log nothing.
  EXPECT_EQ(logLines().size(), 1u);
}

}  // namespace
