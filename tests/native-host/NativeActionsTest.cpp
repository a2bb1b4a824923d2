// The native.* device actions and the native autopilot, against native ads drawn by hand.
#include <gtest/gtest.h>

#include "sim/TranscriptWriter.h"
#include "tests/host/BootedDevice.h"
#include "tests/native-host/HandMadeNativeAds.h"

namespace {

using Lines = std::vector<std::string>;

struct NativeDevice {
  NativeDevice() : ads(HandMadeNativeAds::addTo(table)), booted(Clock::Kind::Virtual, std::move(table)) {}
  ActionTable table = makeActionTable();
  std::shared_ptr<HandMadeNativeAds> ads;
  BootedDevice booted;

  // The transcript's lines of one kind, as JSON, from the run of the scenario.
  std::vector<json> run(const std::string& scenario, const std::string& kind) {
    std::vector<json> out;
    for (const auto& line : booted.run(scenario)) {
      auto j = json::parse(line);
      if (j.contains(kind)) out.push_back(j[kind]);
    }
    return out;
  }
};

const char* const kAutopilotOff = R"({"device": "device.autopilot", "area": "native", "on": false}
)";

TEST(NativeActions, LoadSucceedsWithTheAssetsGivenOrTheDefaults) {
  NativeDevice d;
  d.run(std::string(kAutopilotOff) + R"({"device": "test.load", "adUnitId": "A"}
{"device": "test.load", "adUnitId": "B"}
{"device": "test.load", "adUnitId": "C"}
{"device": "native.loadSucceeds", "adUnitId": "B", "headline": "Big sale", "body": null, "advertiser": "Shop", "callToAction": null, "icon": false, "video": true, "network": "OtherAdapter", "responseId": "r-9"}
{"device": "native.loadSucceeds"}
{"device": "native.loadSucceeds", "load": 3, "responseInfo": false}
)", "error");
  ASSERT_EQ(d.ads->slots.size(), 3u);
  const auto& b = *d.ads->slots.at(2).ad;
  EXPECT_EQ(b.headline(), "Big sale");
  EXPECT_EQ(b.body(), std::nullopt);
  EXPECT_EQ(b.advertiser(), "Shop");
  EXPECT_EQ(b.callToAction(), std::nullopt);
  EXPECT_EQ(b.icon(), nullptr);
  EXPECT_TRUE(b.mediaContent()->hasVideoContent);
  EXPECT_EQ(b.responseInfo()->responseIdentifier, "r-9");
  EXPECT_EQ(b.responseInfo()->loadedAdNetworkResponseInfo->adNetworkClassName, "OtherAdapter");
  const auto& a = *d.ads->slots.at(1).ad;
  EXPECT_EQ(a.headline(), "Headline of ad 1");
  EXPECT_EQ(a.body(), "The body text of ad 1");
  EXPECT_EQ(a.advertiser(), "Advertiser 1");
  EXPECT_EQ(a.callToAction(), "Open");
  ASSERT_NE(a.icon(), nullptr);
  EXPECT_EQ(a.icon()->image->name(), "icon of ad 1");
  EXPECT_FALSE(a.mediaContent()->hasVideoContent);
  EXPECT_EQ(a.responseInfo()->responseIdentifier, "response-1");
  EXPECT_EQ(d.ads->slots.at(3).ad->responseInfo(), nullptr);
}

TEST(NativeActions, EventsReachTheNewestAdOrTheOnePicked) {
  NativeDevice d;
  const auto errors = d.run(std::string(kAutopilotOff) + R"({"device": "test.load", "adUnitId": "A"}
{"device": "test.load", "adUnitId": "B"}
{"device": "test.load", "adUnitId": "C"}
{"device": "native.loadFails", "adUnitId": "C", "message": "No fill"}
{"device": "native.loadSucceeds"}
{"device": "native.loadSucceeds"}
{"device": "native.click"}
{"device": "native.impression", "ad": 1}
{"device": "native.openScreen", "adUnitId": "A"}
{"device": "native.closeScreen"}
{"device": "native.paid", "value": "0.25", "currency": "USD", "precision": 1}
{"device": "native.paid", "ad": 1, "value": 0.5, "currency": "EUR"}
)", "error");
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(d.ads->errors, (std::vector<std::pair<long, std::string>>{{3, "No fill"}}));
  EXPECT_EQ(d.ads->callbacks, (std::vector<std::string>{"click 2", "impression 1", "openScreen 1", "closeScreen 2"}));
  EXPECT_EQ(d.ads->paid, (std::vector<std::string>{"2 0.25 USD 1", "1 0.5 EUR 3"}));
}

TEST(NativeActions, LinesThatFindNothingOrCarryBadFieldsAreErrors) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {R"({"device": "native.loadSucceeds", "adUnitId": "B"})", "no native ad load in flight for ad unit \"B\""},
      {R"({"device": "native.loadSucceeds", "load": 7})", "no native ad load 7 in flight"},
      {R"({"device": "native.loadFails", "adUnitId": "Z", "message": "x"})", "no native ad load in flight for ad unit \"Z\""},
      {R"({"device": "native.loadFails", "code": 2})", "missing field \"message\" (string)"},
      {R"({"device": "native.loadSucceeds", "headline": 5})", "field \"headline\" must be a string, or null for none"},
      {R"({"device": "native.loadSucceeds", "icon": "yes"})", "field \"icon\" must be true or false"},
      {R"({"device": "native.loadSucceeds", "load": "1"})", "field \"load\" must be an integer"},
      {R"({"device": "native.click"})", "no native ad held by the app"},
      {R"({"device": "native.impression", "ad": 4})", "no native ad 4 held by the app"},
      {R"({"device": "native.openScreen", "adUnitId": "B"})", "no native ad held by the app for ad unit \"B\""},
      {R"({"device": "native.paid", "value": "ten", "currency": "USD"})", "field \"value\" must be a decimal number, such as \"0.0015\""},
      {R"({"device": "native.paid", "value": "1", "currency": "USD", "precision": 4})", "field \"precision\" must be 0, 1, 2 or 3"},
      {R"({"device": "native.describe", "ad": 9})", "no native ad 9 held by the app"},
  };
  for (const auto& c : cases) {
    NativeDevice d;
    // One load of ad unit A in flight, and none served, when the line runs.
    const auto errors = d.run(std::string(kAutopilotOff) + R"({"device": "test.load", "adUnitId": "A"}
)" + c.line + "\n",
                              "error");
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_EQ(errors[0]["message"], c.message) << c.line;
    EXPECT_TRUE(d.ads->slots.empty()) << c.line;
  }
}

TEST(NativeActions, AutopilotDeliversTheDefaultAdOneSecondAfterTheLoadStarts) {
  NativeDevice d;
  d.run(R"({"device": "test.load", "adUnitId": "A"}
{"wait": 0.5}
)", "error");
  EXPECT_TRUE(d.ads->slots.empty());
  d.run(R"({"wait": 0.5}
)", "error");
  ASSERT_EQ(d.ads->slots.size(), 1u);
  EXPECT_EQ(d.ads->slots.at(1).ad->headline(), "Headline of ad 1");
  EXPECT_NE(d.ads->slots.at(1).ad->icon(), nullptr);
  EXPECT_FALSE(d.ads->slots.at(1).ad->mediaContent()->hasVideoContent);
  d.run(std::string(kAutopilotOff) + R"({"device": "test.load", "adUnitId": "B"}
{"wait": 5}
)", "error");
  EXPECT_EQ(d.ads->slots.size(), 1u);
  EXPECT_EQ(NativeAdsControl::pendingLoads().size(), 1u);
}

TEST(NativeActions, DescribeWritesTheAdViewAsItIsDrawn) {
  NativeDevice d;
  const auto views = d.run(std::string(kAutopilotOff) + R"({"device": "test.load", "adUnitId": "A"}
{"device": "native.loadSucceeds", "body": null, "icon": false, "video": true}
{"device": "test.place", "ad": 1, "clip": {"x": 10, "y": 100, "width": 200, "height": 180}, "frame": {"x": 0, "y": -20, "width": 200, "height": 200}}
{"device": "native.describe"}
)", "view");
  ASSERT_EQ(views.size(), 1u);
  const json& v = views[0];
  EXPECT_EQ(v["nativeAd"], 1);
  EXPECT_EQ(v["adUnitId"], "A");
  EXPECT_EQ(v["frame"], (json{{"x", 0}, {"y", -20}, {"width", 200}, {"height", 200}}));
  EXPECT_EQ(v["hidden"], false);
  EXPECT_EQ(v["clipsToBounds"], true);
  EXPECT_EQ(v["backgroundColor"], "#ffffe6");
  EXPECT_EQ(v["cornerRadius"], 8.0);
  EXPECT_EQ(v["borderWidth"], 1.0);
  EXPECT_EQ(v["borderColor"], "#000000");
  const json& subviews = v["subviews"];
  ASSERT_EQ(subviews.size(), 6u);
  EXPECT_EQ(subviews[0], (json{{"kind", "label"},
                               {"frame", {{"x", 12}, {"y", 12}, {"width", 28}, {"height", 20}}},
                               {"text", "Ad"},
                               {"fontSize", 10.0},
                               {"bold", true},
                               {"textColor", "#ffffff"},
                               {"lines", 1},
                               {"alignment", "center"},
                               {"backgroundColor", "#555555"}}));
  EXPECT_EQ(subviews[1]["asset"], "headline");
  EXPECT_EQ(subviews[1]["alignment"], "natural");
  EXPECT_EQ(subviews[1]["text"], "Headline of ad 1");
  EXPECT_EQ(subviews[1]["fontSize"], 16.0);
  EXPECT_EQ(subviews[2]["asset"], "body");
  EXPECT_EQ(subviews[2]["hidden"], true);
  EXPECT_EQ(subviews[2]["text"], nullptr);
  EXPECT_EQ(subviews[3], (json{{"kind", "image"},
                               {"asset", "icon"},
                               {"frame", {{"x", 12}, {"y", 80}, {"width", 32}, {"height", 32}}},
                               {"hidden", true},
                               {"clipsToBounds", true},
                               {"image", nullptr},
                               {"contentMode", "scaleAspectFill"}}));
  EXPECT_EQ(subviews[4]["kind"], "button");
  EXPECT_EQ(subviews[4]["asset"], "callToAction");
  EXPECT_EQ(subviews[4]["text"], "Open");
  EXPECT_EQ(subviews[4]["textColor"], "#ffffff");
  EXPECT_EQ(subviews[4]["userInteractionEnabled"], false);
  EXPECT_EQ(subviews[4]["backgroundColor"], "#2196f3");
  EXPECT_EQ(subviews[5], (json{{"kind", "media"},
                               {"asset", "media"},
                               {"frame", {{"x", 12}, {"y", 116}, {"width", 176}, {"height", 60}}},
                               {"clipsToBounds", true},
                               {"video", true},
                               {"contentMode", "scaleAspectFit"}}));

  const std::string pretty = TranscriptWriter::prettyLine(Record{seconds(2), "view", json{{"view", v}}});
  EXPECT_EQ(pretty.substr(0, pretty.find('\n')),
            "     2.000  view               nativeAd 1 (A)  frame 0,-20 200x200  background #ffffe6  corners 8  border 1 #000000  clips");
  EXPECT_NE(pretty.find("\n                               label  12,12 28x20  \"Ad\"  10pt bold  #ffffff on #555555  align center\n"), std::string::npos)
      << pretty;
  EXPECT_NE(pretty.find("\n                               label body  12,58 200x18  null  17pt  #000000  align natural  hidden\n"), std::string::npos)
      << pretty;
  EXPECT_NE(pretty.find("\n                               image icon  12,80 32x32  image null  scaleAspectFill  clips  hidden\n"), std::string::npos)
      << pretty;
  EXPECT_NE(pretty.find("\n                               button callToAction  100,80 88x32  \"Open\"  17pt  #ffffff on #2196f3  no touches\n"),
            std::string::npos)
      << pretty;
  EXPECT_NE(pretty.find("\n                               media media  12,116 176x60  video  scaleAspectFit  clips"), std::string::npos) << pretty;
}

}  // namespace
