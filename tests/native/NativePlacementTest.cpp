// Native ad placements: the page's rectangles and placements read, static mode in the web view's
// coordinates, generations and minimum sizes, stacking, and tracked mode following a scroll
// container of the page: which scroll view binds, how its offset moves the ads, and when the tracker
// ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "AdMobPlugin/NativeAdPlacementValue.h"
#include "AdMobPlugin/NativeAdScrollTracker.h"
#include "tests/native/NativeTestSupport.h"

namespace {

const std::string kCannotBind = "Cannot uniquely bind native ad scroll container";

TEST(NativePlacementValueTest, RectValueNeedsFourNumbers) {
  EXPECT_EQ(rectValue(json{{"x", 1}, {"y", 2.5}, {"width", -3}, {"height", 4}}), CGRectMake(1, 2.5, -3, 4));
  for (const auto& bad : {json{{"y", 2}, {"width", 3}, {"height", 4}}, json{{"x", "1"}, {"y", 2}, {"width", 3}, {"height", 4}},
                          json{{"x", 1}, {"y", 2}, {"width", true}, {"height", 4}}, json{{"x", 1}, {"y", 2}, {"width", 3}, {"height", nullptr}},
                          json::array({1, 2, 3, 4}), json("rect")})
    EXPECT_FALSE(rectValue(bad)) << bad.dump();
}

TEST(NativePlacementValueTest, PlacementValueRejections) {
  const json good = {{"visible", true},
                     {"feedId", "F"},
                     {"slotKey", " a "},
                     {"generation", 2.9},
                     {"rect", {{"x", 0}, {"y", 0}, {"width", 300}, {"height", 300}}},
                     {"clipRect", {{"x", 0}, {"y", 0}, {"width", 300}, {"height", 300}}}};
  const auto value = placementValue(good, "F");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->slotKey, " a ") << "the slot key is not trimmed";
  EXPECT_EQ(value->generation, 2) << "a fraction is dropped toward zero";
  json negative = good;
  negative["generation"] = -2.9;
  EXPECT_EQ(placementValue(negative, "F")->generation, -2);
  json huge = good;
  huge["generation"] = 1e300;
  EXPECT_EQ(placementValue(huge, "F")->generation, std::numeric_limits<std::int64_t>::max());
  json negativeSize = good;
  negativeSize["rect"]["width"] = -300;  // its magnitude counts
  EXPECT_TRUE(placementValue(negativeSize, "F"));

  struct Case {
    const char* name;
    const char* key;
    json value;  // null: the key is removed
  };
  const Case cases[] = {
      {"visible false", "visible", false},         {"visible missing", "visible", nullptr},     {"visible not a boolean", "visible", 1},
      {"another feed", "feedId", "G"},             {"feed with spaces", "feedId", " F"},         {"feed missing", "feedId", nullptr},
      {"slot not a string", "slotKey", 3},         {"slot missing", "slotKey", nullptr},         {"generation a string", "generation", "1"},
      {"generation missing", "generation", nullptr}, {"generation a boolean", "generation", true}, {"rect not an object", "rect", "r"},
      {"rect missing x", "rect", {{"y", 0}, {"width", 300}, {"height", 300}}}, {"clip missing", "clipRect", nullptr},
      {"rect of zero width", "rect", {{"x", 0}, {"y", 0}, {"width", 0}, {"height", 300}}},
      {"clip of zero height", "clipRect", {{"x", 0}, {"y", 0}, {"width", 300}, {"height", 0}}},
  };
  for (const auto& c : cases) {
    json placement = good;
    if (c.value.is_null())
      placement.erase(c.key);
    else
      placement[c.key] = c.value;
    EXPECT_FALSE(placementValue(placement, "F")) << c.name;
  }
  json nanSize = good;
  nanSize["clipRect"]["width"] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(placementValue(nanSize, "F"));
}

class NativePlacementTest : public NativeTest {
 protected:
  NativePlacementTest() { startFeed("f", "F"); }
  json full(const std::string& slot, double generation = 0) { return placement("F", slot, rect(0, 0, 300, 300), rect(0, 0, 300, 300), generation); }
  std::int64_t sequence = 0;
  // An update with the next sequence, as call "p<sequence>".
  void placeNext(json placements, json extra = json::object()) {
    const std::int64_t next = sequence++;
    place("p" + std::to_string(next), "F", std::move(placements), next, extra);
  }
};

TEST_F(NativePlacementTest, TheSequenceOrdersUpdatesOfAFeed) {
  const auto ad = loaded("a", "F", "a");
  call("no sequence", "updateNativeAdPlacements", {{"feedId", "F"}, {"sessionId", "s1"}, {"placements", json::array({full("a")})}});
  EXPECT_TRUE(resolved("no sequence").is_null());
  EXPECT_FALSE(shown(ad));
  call("fractional", "updateNativeAdPlacements",
       {{"feedId", "F"}, {"sessionId", "s1"}, {"sequence", 0.5}, {"placements", json::array({full("a")})}});
  EXPECT_FALSE(shown(ad)) << "a sequence that is not an integer counts as none";
  place("zero", "F", json::array({full("a")}), 0);
  EXPECT_TRUE(shown(ad));
  place("zero again", "F", json::array(), 0);
  EXPECT_TRUE(shown(ad)) << "not newer: nothing changes";
  place("five", "F", json::array({full("a")}), 5);
  place("three", "F", json::array(), 3);
  EXPECT_TRUE(shown(ad));
  EXPECT_TRUE(resolved("three").is_null());
}

TEST_F(NativePlacementTest, AnUpdateForAnotherSessionChangesNothing) {
  const auto ad = loaded("a", "F", "a");
  placeNext(json::array({full("a")}));
  place("other", "F", json::array(), 100, json::object(), "s2");
  EXPECT_TRUE(resolved("other").is_null());
  EXPECT_TRUE(shown(ad));
  place("unknown", "X", json::array(), 0);
  EXPECT_TRUE(resolved("unknown").is_null());
}

TEST_F(NativePlacementTest, StaticModeWorkedExample) {
  webView()->setFrame(CGRectMake(0, 64, 390, 780));
  const auto ad = loaded("a", "F", "a");
  placeNext(json::array({placement("F", "a", rect(10, 80, 300, 320), rect(10, 100, 300, 200))}));
  EXPECT_TRUE(resolved("p0").is_null());
  ASSERT_TRUE(shown(ad));
  EXPECT_EQ(clipOf(ad)->frame(), CGRectMake(10, 164, 300, 200));
  EXPECT_EQ(adView(ad)->frame(), CGRectMake(0, -20, 300, 320));
  // The view laid itself out at its new size.
  const auto views = NativeAdsControl::assetViews(ad);
  EXPECT_EQ(views->media->frame(), CGRectMake(12, 12, 276, 0.58 * 296));
}

TEST_F(NativePlacementTest, EmptyPlacementsHideTheFeedInBothModes) {
  const auto ad = loaded("a", "F", "a");
  placeNext(json::array({full("a")}));
  placeNext(json::array());
  EXPECT_FALSE(shown(ad));
  placeNext(json::array({full("a")}));
  placeNext(json::array({json("not an object"), 5}), {{"scrollContainer", {{"rect", "nothing that could match"}}}});
  EXPECT_TRUE(resolved("p3").is_null()) << "no valid placement: the container is not examined";
  EXPECT_FALSE(shown(ad));
}

TEST_F(NativePlacementTest, InvalidPlacementsAndAdsNotLoadedArePassedOver) {
  const auto a = loaded("a", "F", "a");
  const auto b = loaded("b", "F", "b");
  json bad = full("a");
  bad["visible"] = false;
  placeNext(json::array({bad, placement("F", "zzz", rect(0, 0, 300, 300), rect(0, 0, 300, 300)), full("b")}));
  EXPECT_TRUE(resolved("p0").is_null());
  EXPECT_FALSE(shown(a));
  EXPECT_TRUE(shown(b));
}

TEST_F(NativePlacementTest, MinimumSizesPerTemplate) {
  struct Case {
    const char* templateName;
    double width, height;
    bool shows;
  };
  const Case cases[] = {{"small", 120, 120, true},    {"small", 119.5, 200, false}, {"small", 200, 119.99, false},
                        {"medium", 144, 300, true},   {"medium", 300, 299, false},  {"medium", 143.9, 400, false},
                        {"medium", -144, -300, true}};
  for (const auto& c : cases) {
    const auto ad = loaded(std::string("l ") + c.templateName + std::to_string(sequence), "F", "a", {{"template", c.templateName}});
    placeNext(json::array({placement("F", "a", rect(0, 0, c.width, c.height), rect(0, 0, 400, 400))}));
    EXPECT_EQ(shown(ad), c.shows) << c.templateName << " " << c.width << " x " << c.height;
  }
}

TEST_F(NativePlacementTest, GenerationsOnlyRise) {
  const auto ad = loaded("a", "F", "a");
  placeNext(json::array({full("a", -1)}));
  EXPECT_TRUE(shown(ad)) << "a fresh ad takes generation -1";
  placeNext(json::array({full("a", 4)}));
  placeNext(json::array({full("a", 3)}));
  EXPECT_FALSE(shown(ad)) << "stale: the update hid it and it stays hidden";
  placeNext(json::array({full("a", 4)}));
  EXPECT_TRUE(shown(ad)) << "an equal generation applies again";
  placeNext(json::array({full("a", 5)}));
  EXPECT_TRUE(shown(ad));
  // Two placements for one slot in one update: the later moves it again unless its generation is lower.
  placeNext(json::array({placement("F", "a", rect(0, 0, 300, 300), rect(0, 0, 300, 300), 6),
                         placement("F", "a", rect(0, 50, 300, 300), rect(0, 50, 300, 300), 6)}));
  EXPECT_EQ(clipOf(ad)->frame().origin.y, 50);
  placeNext(json::array({placement("F", "a", rect(0, 10, 300, 300), rect(0, 10, 300, 300), 7),
                         placement("F", "a", rect(0, 90, 300, 300), rect(0, 90, 300, 300), 6)}));
  EXPECT_EQ(clipOf(ad)->frame().origin.y, 10);
  EXPECT_TRUE(shown(ad));
}

TEST_F(NativePlacementTest, TheLaterPlacementLiesInFront) {
  const auto a = loaded("a", "F", "a");
  const auto b = loaded("b", "F", "b");
  placeNext(json::array({full("b"), full("a")}));
  EXPECT_EQ(overlays().back(), clipOf(a));
  placeNext(json::array({full("a"), full("b")}));
  EXPECT_EQ(overlays().back(), clipOf(b));
}

TEST_F(NativePlacementTest, AnAdLoadedAfterTheLastStaticUpdateStaysHidden) {
  placeNext(json::array({full("a")}));
  const auto ad = loaded("a", "F", "a");
  EXPECT_FALSE(shown(ad));
  placeNext(json::array({full("a")}));
  EXPECT_TRUE(shown(ad));
}

TEST_F(NativePlacementTest, AStaticPlacementWhileTheWebViewIsGoneIsPassedOver) {
  const auto ad = loaded("a", "F", "a");
  RuntimeControl::releaseWebView(*bridge);
  window->setRootViewController(nullptr);
  root.reset();
  ASSERT_FALSE(webView());
  placeNext(json::array({full("a")}));
  EXPECT_TRUE(resolved("p0").is_null());
  EXPECT_FALSE(shown(ad));
  EXPECT_EQ(clipOf(ad)->frame(), CGRectZero) << "left as it was";
}

class NativeTrackingTest : public NativePlacementTest {
 protected:
  // A container whose visible box is (0, 100, 375, 400) in the web view, its content 375 x 2000.
  std::shared_ptr<UIScrollView> addContainer(CGRect frame = CGRectMake(0, 100, 375, 400), CGSize content = CGSize{375, 2000}) {
    return WebKitControl::addScrollContainer(*webView(), frame, content);
  }
  static json container(json box = rect(0, 100, 375, 400), json clip = rect(0, 100, 375, 400), double width = 375, double height = 2000) {
    return {{"rect", std::move(box)}, {"clipRect", std::move(clip)}, {"contentWidth", width}, {"contentHeight", height}};
  }
  void track(json placements, json scrollContainer = container()) { placeNext(std::move(placements), {{"scrollContainer", scrollContainer}}); }
  json content(const std::string& slot, double y, double generation = 0) {
    return placement("F", slot, rect(16, y, 343, 320), rect(16, y, 343, 320), generation);
  }
};

TEST_F(NativeTrackingTest, TrackedModeWorkedExample) {
  const auto ad = loaded("a", "F", "a");
  auto scroll = addContainer();
  scroll->setContentOffset(CGPoint{0, 250});
  track(json::array({content("a", 300)}));
  EXPECT_TRUE(resolved("p0").is_null());
  ASSERT_TRUE(shown(ad)) << "placed before the call was answered";
  // The ad's content rect (16, 300) shows at (16, 150) in the web view; its clip is cut to the
  // scroll view's visible box, which ends at y 500.
  EXPECT_EQ(clipOf(ad)->frame(), CGRectMake(16, 150, 343, 320));
  EXPECT_EQ(adView(ad)->frame(), CGRectMake(0, 0, 343, 320));
  WebKitControl::scroll(*scroll, CGPoint{0, 400});
  EXPECT_EQ(clipOf(ad)->frame(), CGRectMake(16, 100, 343, 220)) << "cut at the top of the container";
  EXPECT_EQ(adView(ad)->frame(), CGRectMake(0, -100, 343, 320));
  WebKitControl::scroll(*scroll, CGPoint{0, 1500});
  EXPECT_FALSE(shown(ad)) << "scrolled wholly out";
  WebKitControl::scroll(*scroll, CGPoint{0, 0});
  EXPECT_TRUE(shown(ad)) << "and back";
  EXPECT_EQ(clipOf(ad)->frame(), CGRectMake(16, 400, 343, 100));
}

TEST_F(NativeTrackingTest, WhichScrollViewMatches) {
  struct Case {
    const char* name;
    CGRect frame;
    CGSize contentSize;
    double zoom;
    bool hidden;
    bool matches;
  };
  const Case cases[] = {
      {"exact", CGRectMake(0, 100, 375, 400), {375, 2000}, 1, false, true},
      {"x just under 2 off", CGRectMake(1.999, 100, 375, 400), {375, 2000}, 1, false, true},
      {"x 2 off", CGRectMake(2, 100, 375, 400), {375, 2000}, 1, false, false},
      {"y 2 off", CGRectMake(0, 98, 375, 400), {375, 2000}, 1, false, false},
      {"width 2 off", CGRectMake(0, 100, 377, 400), {375, 2000}, 1, false, false},
      {"height just under 2 off", CGRectMake(0, 100, 375, 401.9), {375, 2000}, 1, false, true},
      {"content width 3 off", CGRectMake(0, 100, 375, 400), {378, 2000}, 1, false, false},
      {"content height just under 3 off", CGRectMake(0, 100, 375, 400), {375, 2002.9}, 1, false, true},
      {"content height 3 off", CGRectMake(0, 100, 375, 400), {375, 1997}, 1, false, false},
      {"zoom 0.001 off", CGRectMake(0, 100, 375, 400), {375, 2000}, 0.999, false, false},
      {"zoom just under 0.001 off", CGRectMake(0, 100, 375, 400), {375, 2000}, 1.0009765625, false, true},
      {"hidden", CGRectMake(0, 100, 375, 400), {375, 2000}, 1, true, false},
  };
  for (const auto& c : cases) {
    const auto ad = loaded(std::string("l ") + c.name, "F", "a");
    auto scroll = WebKitControl::addScrollContainer(*webView(), c.frame, c.contentSize, c.zoom, c.hidden);
    track(json::array({content("a", 0)}));
    const auto a = answer("p" + std::to_string(sequence - 1));
    ASSERT_TRUE(a) << c.name;
    EXPECT_EQ(a->kind == CallAnswer::Kind::Resolved, c.matches) << c.name;
    if (!c.matches) EXPECT_EQ(a->message, kCannotBind) << c.name;
    EXPECT_EQ(shown(ad), c.matches) << c.name;
    scroll->removeFromSuperview();
  }
}

TEST_F(NativeTrackingTest, TheWebViewsOwnScrollViewAViewOutOfAWindowAndTwoMatchesNeverBind) {
  loaded("a", "F", "a");
  // The web view's own scroll view has the web view's box.
  auto own = webView()->scrollView();
  own->setContentSize(CGSize{390, 844});
  track(json::array({content("a", 0)}), container(rect(0, 0, 390, 844), rect(0, 0, 390, 844), 390, 844));
  EXPECT_EQ(rejected("p0"), kCannotBind);
  // A container inside another container follows its ancestors' offsets.
  auto outer = addContainer(CGRectMake(0, 0, 390, 844), CGSize{390, 3000});
  auto inner = WebKitControl::addScrollContainer(*outer, CGRectMake(0, 300, 375, 400), CGSize{375, 2000});
  outer->setContentOffset(CGPoint{0, 200});
  track(json::array({content("a", 0)}));
  EXPECT_TRUE(answer("p1")->kind == CallAnswer::Kind::Resolved) << "the inner box is at y 100 in the web view";
  addContainer();
  track(json::array({content("a", 0)}));
  EXPECT_EQ(rejected("p2"), kCannotBind) << "two matches";
  // A scroll view in no window.
  auto detachedParent = std::make_shared<UIView>(CGRectMake(0, 0, 390, 844));
  auto away = WebKitControl::addScrollContainer(*detachedParent, CGRectMake(0, 100, 375, 400), CGSize{375, 2000});
  EXPECT_FALSE(away->window());
}

TEST_F(NativeTrackingTest, InvalidContainersAreRefused) {
  loaded("a", "F", "a");
  addContainer();
  const double inf = std::numeric_limits<double>::infinity();
  json missingRect = container();
  missingRect.erase("rect");
  json clipNotObject = container();
  clipNotObject["clipRect"] = 5;
  json widthString = container();
  widthString["contentWidth"] = "375";
  json heightMissing = container();
  heightMissing.erase("contentHeight");
  const json cases[] = {missingRect,
                        clipNotObject,
                        widthString,
                        heightMissing,
                        container(rect(0, 100, 0, 400)),
                        container(rect(0, 100, 375, -0.0)),
                        container(rect(0, 100, 375, 400), rect(0, inf, 10, 10)),
                        container(rect(0, 100, 375, 400), rect(0, 100, 375, 400), inf),
                        container(rect(0, 100, 375, 400), rect(0, 100, 375, 400), 375, std::numeric_limits<double>::quiet_NaN())};
  for (const auto& c : cases) {
    track(json::array({content("a", 0)}), c);
    EXPECT_EQ(rejected("p" + std::to_string(sequence - 1)), kCannotBind) << c.dump();
  }
  // A zero-width clip binds, but every refresh leaves every placement out.
  track(json::array({content("a", 0)}), container(rect(0, 100, 375, 400), rect(0, 100, 0, 400)));
  EXPECT_TRUE(answer("p" + std::to_string(sequence - 1))->kind == CallAnswer::Kind::Resolved);
}

TEST_F(NativeTrackingTest, AnAcceptedUpdateEndsTheTrackerAndOthersLeaveIt) {
  const auto ad = loaded("a", "F", "a");
  auto scroll = addContainer();
  track(json::array({content("a", 0)}));
  EXPECT_TRUE(scroll->hasContentOffsetObservers());
  place("stale", "F", json::array(), 0);
  place("other session", "F", json::array(), 99, json::object(), "s2");
  EXPECT_TRUE(scroll->hasContentOffsetObservers());
  placeNext(json::array({full("a")}));
  EXPECT_FALSE(scroll->hasContentOffsetObservers()) << "a static update ends the tracker";
  const CGRect staticFrame = clipOf(ad)->frame();
  WebKitControl::scroll(*scroll, CGPoint{0, 100});
  EXPECT_EQ(clipOf(ad)->frame(), staticFrame) << "the ad no longer follows";
  // A rejected tracked update also ends the old one, and leaves the feed hidden.
  track(json::array({content("a", 0)}));
  EXPECT_TRUE(scroll->hasContentOffsetObservers());
  track(json::array({content("a", 0)}), container(rect(0, 0, 10, 10)));
  EXPECT_FALSE(scroll->hasContentOffsetObservers());
  EXPECT_FALSE(shown(ad));
}

TEST_F(NativeTrackingTest, AScrollViewThatLeftTheHierarchyHidesTheFeedAtTheNextOffsetChange) {
  const auto ad = loaded("a", "F", "a");
  auto scroll = addContainer();
  track(json::array({content("a", 0)}));
  ASSERT_TRUE(shown(ad));
  scroll->removeFromSuperview();
  EXPECT_TRUE(shown(ad)) << "only an offset change refreshes";
  WebKitControl::scroll(*scroll, CGPoint{0, 10});
  EXPECT_FALSE(shown(ad));
  EXPECT_TRUE(scroll->hasContentOffsetObservers()) << "the tracker stays until the next accepted update";
  webView()->addSubview(scroll);
  WebKitControl::scroll(*scroll, CGPoint{0, 0});
  EXPECT_TRUE(shown(ad));
}

TEST_F(NativeTrackingTest, AnAdLoadedAfterBindingShowsAtTheNextOffsetChange) {
  auto scroll = addContainer();
  loaded("a", "F", "a");
  track(json::array({content("a", 0), content("b", 400)}));
  const auto b = loaded("b", "F", "b");
  EXPECT_FALSE(shown(b));
  WebKitControl::scroll(*scroll, CGPoint{0, 300});
  EXPECT_TRUE(shown(b));
  EXPECT_EQ(clipOf(b)->frame(), CGRectMake(16, 200, 343, 300));
}

TEST_F(NativeTrackingTest, SizeChangesWithoutAnOffsetChangeMoveNothing) {
  const auto ad = loaded("a", "F", "a");
  auto scroll = addContainer();
  track(json::array({content("a", 0)}));
  const CGRect before = clipOf(ad)->frame();
  scroll->setFrame(CGRectMake(0, 200, 375, 400));
  webView()->setFrame(CGRectMake(0, 50, 390, 794));
  EXPECT_EQ(clipOf(ad)->frame(), before);
  WebKitControl::scroll(*scroll, CGPoint{0, 0});
  // The box now starts at y 200 in the web view, still cut by the container's clip (to y 500), and
  // the web view's origin moved the clipping view down by 50.
  EXPECT_EQ(clipOf(ad)->frame(), CGRectMake(16, 250, 343, 300)) << "moved by the scroll view's and the web view's new origins";
}

TEST_F(NativeTrackingTest, ClosingTheFeedsSessionEndsItsTracker) {
  struct Case {
    const char* name;
    std::string session;  // the feed's session once it is open again
    std::function<void()> close;
  };
  const Case cases[] = {
      {"another session", "s2", [&] { startFeed("restart", "F", "s2"); }},
      {"destroyed with its session", "s1",
       [&] {
         call("destroy", "destroyNativeAdFeed", {{"feedId", "F"}, {"sessionId", "s1"}});
         startFeed("again", "F");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    startFeed("start", "F");
    loaded(std::string("first ") + c.name, "F", "a");
    auto scroll = addContainer();
    place(std::string("track ") + c.name, "F", json::array({content("a", 0)}), 0, {{"scrollContainer", container()}});
    ASSERT_TRUE(scroll->hasContentOffsetObservers());
    c.close();
    EXPECT_FALSE(scroll->hasContentOffsetObservers());
    // The slot's new ad (generation -1) would take the old tracker's placement (generation 0).
    const auto ad = loaded(std::string("second ") + c.name, "F", "a", json::object(), c.session);
    WebKitControl::scroll(*scroll, CGPoint{0, 10});
    EXPECT_FALSE(shown(ad)) << "a scroll moves nothing";
    scroll->removeFromSuperview();
    call("close", "destroyNativeAdFeed", {{"feedId", "F"}, {"sessionId", c.session}});
  }
}

TEST_F(NativeTrackingTest, AScrollViewOutOfAnyWindowIsSkippedWhenBinding) {
  const auto ad = loaded("a", "F", "a");
  addContainer();
  // The web view, and the container in it, leave the window.
  auto web = webView();
  web->removeFromSuperview();
  track(json::array({content("a", 0)}));
  EXPECT_EQ(rejected("p0"), kCannotBind);
  window->insertSubview(web, 0);
  track(json::array({content("a", 0)}));
  EXPECT_TRUE(answer("p1")->kind == CallAnswer::Kind::Resolved) << "back in the window it matches";
  EXPECT_TRUE(shown(ad));
}

TEST_F(NativeTrackingTest, AZeroWidthContainerClipShowsNothing) {
  const auto ad = loaded("a", "F", "a");
  auto scroll = addContainer();
  // The clip crosses the ad's box, so the ad's clip is cut to no width rather than to nothing.
  track(json::array({content("a", 0)}), container(rect(0, 100, 375, 400), rect(100, 100, 0, 400)));
  EXPECT_TRUE(resolved("p0").is_null());
  EXPECT_FALSE(shown(ad));
  WebKitControl::scroll(*scroll, CGPoint{0, 50});
  EXPECT_FALSE(shown(ad));
}

TEST_F(NativeTrackingTest, TheWebViewsBoundsCutTheVisibleArea) {
  webView()->setFrame(CGRectMake(0, 0, 390, 800));
  const auto ad = loaded("a", "F", "a");
  // The container reaches to y 1000, past the web view's bottom at 800.
  auto scroll = addContainer(CGRectMake(0, 600, 375, 400));
  track(json::array({content("a", 100)}), container(rect(0, 600, 375, 400), rect(0, 600, 375, 400)));
  ASSERT_TRUE(shown(ad));
  EXPECT_EQ(clipOf(ad)->frame(), CGRectMake(16, 700, 343, 100));
  EXPECT_EQ(adView(ad)->frame(), CGRectMake(0, 0, 343, 320));
  WebKitControl::scroll(*scroll, CGPoint{0, -150});
  EXPECT_FALSE(shown(ad)) << "wholly below the web view";
}

TEST_F(NativeTrackingTest, TheWebViewGoneWhileATrackerLivesHidesTheFeed) {
  const auto ad = loaded("a", "F", "a");
  auto scroll = addContainer();
  track(json::array({content("a", 0)}));
  ASSERT_TRUE(shown(ad));
  // The runtime lets go of the web view, and so does its view controller.
  std::weak_ptr<WKWebView> gone = webView();
  RuntimeControl::releaseWebView(*bridge);
  window->setRootViewController(nullptr);
  root.reset();
  ASSERT_TRUE(gone.expired());
  EXPECT_TRUE(shown(ad)) << "only an offset change refreshes";
  WebKitControl::scroll(*scroll, CGPoint{0, 10});
  EXPECT_FALSE(shown(ad));
  EXPECT_TRUE(scroll->hasContentOffsetObservers()) << "the tracker stays";
}

TEST(NativeScrollTrackerTest, CollectScrollViewsWalksParentsBeforeChildren) {
  PlatformContext context;
  auto root = std::make_shared<UIView>();
  auto a = std::make_shared<UIScrollView>(), b = std::make_shared<UIScrollView>(), c = std::make_shared<UIScrollView>();
  auto plain = std::make_shared<UIView>();
  root->addSubview(a);
  a->addSubview(b);
  root->addSubview(plain);
  plain->addSubview(c);
  EXPECT_EQ(NativeAdScrollTracker::collectScrollViews(root->subviews()), (std::vector<std::shared_ptr<UIScrollView>>{a, b, c}));
  // A chain far deeper than any stack would take. Every link is also held here, top first, so the
  // chain is released one link at a time rather than by nested destructors.
  std::vector<std::shared_ptr<UIView>> chain{std::make_shared<UIView>()};
  for (int i = 0; i < 100000; ++i) {
    chain.push_back(std::make_shared<UIView>());
    chain[chain.size() - 2]->addSubview(chain.back());
  }
  chain.back()->addSubview(std::make_shared<UIScrollView>());
  EXPECT_EQ(NativeAdScrollTracker::collectScrollViews({chain.front()}).size(), 1u);
}

}  // namespace
