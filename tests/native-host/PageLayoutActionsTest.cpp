// The page's scroll containers, the web view's frame and the picture of the screen, as device actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/host/BootedDevice.h"
#include "tests/native-host/HandMadeNativeAds.h"

namespace {

std::vector<json> errors(BootedDevice& booted, const std::string& scenario) {
  std::vector<json> out;
  for (const auto& line : booted.run(scenario)) {
    auto j = json::parse(line);
    if (j.contains("error")) out.push_back(j["error"]);
  }
  return out;
}

TEST(PageLayoutActions, ScrollContainersNestScrollAndLeaveTheHierarchy) {
  BootedDevice booted;
  const auto bad = errors(booted, R"({"device": "page.addScrollContainer", "name": "feed", "frame": {"x": 0, "y": 100, "width": 375, "height": 400}, "contentSize": {"width": 375, "height": 2000}}
{"device": "page.addScrollContainer", "name": "inner", "parent": "feed", "frame": {"x": 10, "y": 500, "width": 300, "height": 200}, "contentSize": {"width": 900, "height": 200}, "zoomScale": 2, "hidden": true}
{"device": "page.scroll", "name": "feed", "y": 250, "steps": 5}
{"device": "page.scroll", "name": "inner", "x": 40}
)");
  EXPECT_TRUE(bad.empty()) << bad.front();
  auto webView = booted.device.bridge()->webView();
  auto feed = booted.device.scrollContainers().at("feed").view;
  auto inner = booted.device.scrollContainers().at("inner").view;
  EXPECT_EQ(feed->superview(), webView);
  EXPECT_EQ(webView->subviews().back(), feed);
  EXPECT_EQ(inner->superview(), feed);
  EXPECT_EQ(inner->zoomScale(), 2);
  EXPECT_TRUE(inner->isHidden());
  EXPECT_EQ(inner->contentSize(), (CGSize{900, 200}));
  EXPECT_EQ(feed->contentOffset(), (CGPoint{0, 250}));
  EXPECT_EQ(inner->contentOffset(), (CGPoint{40, 0}));
  // The inner container's visible box, in the web view: (10, 500) in the feed's content, scrolled up 250.
  EXPECT_EQ(inner->convertRectToCoordinateSpace(inner->bounds(), *webView), CGRectMake(10, 350, 300, 200));

  // Each step of a drag is heard; laying the container out anew is not.
  std::vector<double> heard;
  auto token = feed->observeContentOffset(NSKeyValueObservingOptionNew, [&](UIScrollView&, const NSKeyValueObservedChange<CGPoint>& c) {
    heard.push_back(c.newValue->y);
  });
  EXPECT_TRUE(errors(booted, R"({"device": "page.scroll", "name": "feed", "y": 50, "steps": 4}
{"device": "page.changeScrollContainer", "name": "feed", "frame": {"x": 0, "y": 0, "width": 375, "height": 600}, "contentSize": {"width": 375, "height": 900}, "zoomScale": 1.5, "hidden": true}
{"device": "page.removeScrollContainer", "name": "feed"}
{"device": "page.scroll", "name": "feed", "y": 60}
)").empty());
  EXPECT_EQ(heard, (std::vector<double>{200, 150, 100, 50, 60}));
  EXPECT_EQ(feed->frame(), CGRectMake(0, 0, 375, 600));
  EXPECT_EQ(feed->contentSize(), (CGSize{375, 900}));
  EXPECT_EQ(feed->zoomScale(), 1.5);
  EXPECT_TRUE(feed->isHidden());
  EXPECT_EQ(feed->superview(), nullptr);
  EXPECT_FALSE(inner->isDescendantOfView(*webView));

  webView->addSubview(std::make_shared<UIView>());
  EXPECT_TRUE(errors(booted, R"({"device": "page.restoreScrollContainer", "name": "feed"}
{"device": "page.setFrame", "frame": {"x": 0, "y": 64, "width": 390, "height": 700}}
)").empty());
  EXPECT_EQ(webView->subviews().back(), feed);
  EXPECT_TRUE(inner->isDescendantOfView(*webView));
  EXPECT_EQ(webView->frame(), CGRectMake(0, 64, 390, 700));
  EXPECT_EQ(webView->scrollView()->frame(), CGRectMake(0, 0, 390, 700));
}

TEST(PageLayoutActions, BadLinesChangeNothing) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {R"({"device": "page.addScrollContainer", "name": "feed", "frame": {"x": 0, "y": 0, "width": 1, "height": 1}, "contentSize": {"width": 1, "height": 1}})",
       "scroll container \"feed\" exists already"},
      {R"({"device": "page.addScrollContainer", "name": "b", "parent": "nope", "frame": {"x": 0, "y": 0, "width": 1, "height": 1}, "contentSize": {"width": 1, "height": 1}})",
       "no scroll container \"nope\""},
      {R"({"device": "page.addScrollContainer", "name": "b", "frame": {"x": 0, "y": 0, "width": 1}, "contentSize": {"width": 1, "height": 1}})",
       "missing field \"height\" (number)"},
      {R"({"device": "page.addScrollContainer", "name": "b", "frame": [0, 0, 1, 1], "contentSize": {"width": 1, "height": 1}})",
       "field \"frame\" must be an object with x, y, width, height"},
      {R"({"device": "page.addScrollContainer", "name": "b", "frame": {"x": 0, "y": 0, "width": 1, "height": 1}})", "missing field \"contentSize\" (an object with width, height)"},
      {R"({"device": "page.addScrollContainer", "name": "b", "frame": {"x": 0, "y": 0, "width": 1, "height": 1}, "contentSize": {"width": 1, "height": 1}, "scene": 3})",
       "window scene 3 has no web view"},
      {R"({"device": "page.scroll", "name": "nope", "y": 1})", "no scroll container \"nope\""},
      {R"({"device": "page.scroll", "name": "feed", "y": "1"})", "field \"y\" must be a number"},
      {R"({"device": "page.scroll", "name": "feed", "y": 1, "steps": 0})", "field \"steps\" must be 1 to 1000"},
      {R"({"device": "page.scroll", "name": "feed", "y": 1, "steps": 1001})", "field \"steps\" must be 1 to 1000"},
      {R"({"device": "page.changeScrollContainer", "name": "feed", "frame": {"x": 0, "y": 0, "width": 9, "height": 9}, "hidden": 1})", "field \"hidden\" must be true or false"},
      {R"({"device": "page.restoreScrollContainer", "name": "feed"})", "scroll container \"feed\" is in place"},
      {R"({"device": "page.setFrame", "frame": {"x": 0, "y": 0, "width": 9}})", "missing field \"height\" (number)"},
  };
  for (const auto& c : cases) {
    BootedDevice booted;
    ASSERT_TRUE(errors(booted, R"({"device": "page.addScrollContainer", "name": "feed", "frame": {"x": 0, "y": 100, "width": 375, "height": 400}, "contentSize": {"width": 375, "height": 2000}})").empty());
    const auto bad = errors(booted, std::string(c.line) + "\n");
    ASSERT_EQ(bad.size(), 1u) << c.line;
    EXPECT_EQ(bad[0]["message"], c.message) << c.line;
    auto feed = booted.device.scrollContainers().at("feed").view;
    EXPECT_EQ(booted.device.scrollContainers().size(), 1u) << c.line;
    EXPECT_EQ(feed->frame(), CGRectMake(0, 100, 375, 400)) << c.line;
    EXPECT_EQ(feed->contentOffset(), (CGPoint{0, 0})) << c.line;
    EXPECT_FALSE(feed->isHidden()) << c.line;
    EXPECT_EQ(booted.device.bridge()->webView()->frame(), booted.device.bridge()->webView()->window()->bounds()) << c.line;
  }
  BootedDevice booted;
  EXPECT_EQ(errors(booted, R"({"device": "page.addScrollContainer", "name": "feed", "frame": {"x": 0, "y": 100, "width": 375, "height": 400}, "contentSize": {"width": 375, "height": 2000}}
{"device": "page.removeScrollContainer", "name": "feed"}
{"device": "page.removeScrollContainer", "name": "feed"}
)")[0]["message"],
            "scroll container \"feed\" is out already");
}

TEST(PageLayoutActions, PictureShowsTheWebViewTheContainersAndTheNativeAds) {
  ActionTable table = makeActionTable();
  auto ads = HandMadeNativeAds::addTo(table);
  BootedDevice booted(Clock::Kind::Virtual, std::move(table));
  const auto file = std::filesystem::temp_directory_path() / ("vostrane-picture-" + std::to_string(::getpid()) + ".svg");
  const auto bad = errors(booted, R"({"device": "page.addScrollContainer", "name": "feed", "frame": {"x": 0, "y": 100, "width": 375, "height": 400}, "contentSize": {"width": 375, "height": 2000}}
{"device": "page.scroll", "name": "feed", "y": 30}
{"device": "test.load", "adUnitId": "A"}
{"device": "native.loadSucceeds", "headline": "Fish & <chips>", "video": true}
{"device": "test.place", "ad": 1, "clip": {"x": 10, "y": 100, "width": 300, "height": 200}, "frame": {"x": 0, "y": -20, "width": 300, "height": 320}}
{"device": "screen.picture", "file": ")" + file.string() + R"("}
{"device": "screen.picture", "file": "/nonexistent-dir/x.svg"}
)");
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_EQ(bad[0]["message"], "cannot write the picture to \"/nonexistent-dir/x.svg\"");
  std::ifstream in(file);
  std::stringstream svg;
  svg << in.rdbuf();
  std::filesystem::remove(file);
  const std::string picture = svg.str();
  const char* const parts[] = {
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="390" height="844")",
      "web view 390x844",
      "scroll container, offset 0,30",
      // The ad's clipping view, dotted, and the ad view inside it with its colours and corners.
      R"(<rect x="10" y="100" width="300" height="200" fill="none" stroke="#c0c" stroke-dasharray="2 2"/>)",
      R"svg(<g transform="translate(10 100)"><clipPath id=)svg",
      R"(<rect x="0" y="-20" width="300" height="320" fill="#ffffe6" rx="8" stroke="#000000" stroke-width="1"/>)",
      R"(font-size="16" font-weight="bold" fill="#000000">Fish &amp; &lt;chips&gt;</text>)",
      R"(text-anchor="middle" fill="#ffffff">Open</text>)",
      ">video</text>",
  };
  for (const char* part : parts) EXPECT_NE(picture.find(part), std::string::npos) << part << "\n" << picture;
  // The icon's name stays inside its 32 x 32 box at (12, 80) in the ad view, broken into lines.
  const std::regex placeholderLine(
      R"re(<text x="([-0-9.]+)" y="([-0-9.]+)" textLength="([0-9.]+)" lengthAdjust="spacingAndGlyphs" font-family="sans-serif" font-size="([0-9.]+)" fill="#000000">([^<]*)</text>)re");
  std::string name;
  int lines = 0;
  for (auto it = std::sregex_iterator(picture.begin(), picture.end(), placeholderLine); it != std::sregex_iterator(); ++it, ++lines) {
    const double x = std::stod((*it)[1]), y = std::stod((*it)[2]), length = std::stod((*it)[3]), size = std::stod((*it)[4]);
    EXPECT_GE(x, 12) << it->str();
    EXPECT_LE(x + length, 44) << it->str();
    EXPECT_GE(y - size, 80) << it->str();
    EXPECT_LE(y, 112) << it->str();
    name += (name.empty() ? "" : " ") + (*it)[5].str();
  }
  EXPECT_GT(lines, 1);
  EXPECT_EQ(name, "icon of ad 1") << picture;
  // Hidden views are not drawn: the body label is shown, the clip of a hidden ad would not be.
  EXPECT_NE(picture.find("The body text of ad 1"), std::string::npos);
}

TEST(PageLayoutActions, PictureShowsBannersAndCoversTheScreenWithAFullScreenAd) {
  BootedDevice booted;
  const auto file = std::filesystem::temp_directory_path() / ("vostrane-overlay-" + std::to_string(::getpid()) + ".svg");
  EXPECT_TRUE(errors(booted, R"({"call": "AdMob.initialize", "id": "init"}
{"call": "AdMob.showBanner", "id": "banner", "options": {"adId": "B"}}
{"call": "AdMob.prepareInterstitial", "id": "p", "options": {"adId": "I"}}
{"wait": 1}
{"call": "AdMob.showInterstitial", "id": "s"}
{"device": "screen.picture", "file": ")" + file.string() + R"("}
)").empty());
  std::ifstream in(file);
  std::stringstream svg;
  svg << in.rdbuf();
  std::filesystem::remove(file);
  const std::string picture = svg.str();
  const auto banner = picture.find(">banner B</text>");
  const auto overlay = picture.find(">interstitial ad I</text>");
  EXPECT_NE(banner, std::string::npos) << picture;
  ASSERT_NE(overlay, std::string::npos) << picture;
  EXPECT_LT(banner, overlay);  // drawn last, over everything
  EXPECT_NE(picture.find(R"(<rect x="0" y="0" width="390" height="844" fill="#111" fill-opacity="0.85"/>)"), std::string::npos) << picture;
}

}  // namespace
