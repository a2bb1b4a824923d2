// A static placement of the app's native ad as the screen shows it: a clip given with a negative size
// lands where its standardised equal lands.
#include <gtest/gtest.h>

#include "tests/reliability/AppSession.h"

namespace {

json rect(double x, double y, double w, double h) { return {{"x", x}, {"y", y}, {"width", w}, {"height", h}}; }

// The screen lines of a session that loads one small ad into a feed and places it with that clip and
// rect (web-view coordinates; the web view fills the window from its top-left corner).
std::vector<json> screenLinesOfPlacement(const json& clip, const json& placed) {
  AppSession session;
  session.rawLine(R"({"device": "page.setFrame", "frame": {"x": 0, "y": 0, "width": 390, "height": 844}})");
  session.rawLine(R"({"call": "AdMob.initialize", "id": "init"})");
  session.rawLine(R"({"call": "AdMob.startNativeAdFeed", "id": "start", "options": {"feedId": "F", "sessionId": "s"}})");
  session.rawLine(
      R"({"call": "AdMob.loadNativeAd", "id": "load", "options": {"feedId": "F", "sessionId": "s", "slotKey": "a", "isTesting": true, "template": "small"}})");
  session.rawLine(R"({"wait": 1})");
  const json placement = {{"visible", true}, {"feedId", "F"}, {"slotKey", "a"}, {"generation", 0}, {"rect", placed}, {"clipRect", clip}};
  session.line({{"call", "AdMob.updateNativeAdPlacements"},
                {"id", "place"},
                {"options", {{"feedId", "F"}, {"sessionId", "s"}, {"sequence", 0}, {"placements", json::array({placement})}}}});
  session.tearDown();
  std::vector<json> screens;
  for (const auto& line : session.lines()) {
    const json j = json::parse(line);
    if (j.contains("screen")) screens.push_back(j["screen"]);
    EXPECT_FALSE(j.contains("error")) << line;
  }
  return screens;
}

TEST(StaticPlacementOnScreen, AClipWithANegativeSizeLandsWhereItsStandardisedEqualLands) {
  const json placed = rect(0, 0, 300, 300);
  const json expected = {{"nativeAd", 1},
                         {"adUnitId", "ca-app-pub-3940256099942544/3986624511"},
                         {"shown", true},
                         {"clip", rect(0, 0, 300, 300)},
                         {"frame", rect(0, 0, 300, 300)},
                         {"order", 0}};
  struct Case {
    const char* name;
    json clip;
  };
  const Case cases[] = {
      {"standard", rect(0, 0, 300, 300)},
      {"negative width", rect(300, 0, -300, 300)},
      {"negative height", rect(0, 300, 300, -300)},
      {"both negative", rect(300, 300, -300, -300)},
  };
  for (const auto& c : cases) {
    const auto screens = screenLinesOfPlacement(c.clip, placed);
    ASSERT_EQ(screens.size(), 1u) << c.name;
    EXPECT_EQ(screens[0], expected) << c.name;
  }
}

}  // namespace
