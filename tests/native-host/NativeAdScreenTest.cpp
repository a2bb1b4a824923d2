// "screen" lines of native ads: written once per settled change, against native ads drawn by hand.
#include <gtest/gtest.h>

#include "tests/host/BootedDevice.h"
#include "tests/native-host/HandMadeNativeAds.h"

namespace {

using Lines = std::vector<std::string>;

class NativeAdScreenTest : public ::testing::Test {
 protected:
  NativeAdScreenTest() : ads(HandMadeNativeAds::addTo(table)), booted(Clock::Kind::Virtual, std::move(table)) {
    booted.run(R"({"device": "device.autopilot", "area": "native", "on": false}
{"device": "test.load", "adUnitId": "A"}
{"device": "test.load", "adUnitId": "B"}
{"device": "native.loadSucceeds"}
{"device": "native.loadSucceeds"}
)");
  }

  // The screen lines (without their time) that each line of the scenario wrote, one entry per line.
  std::vector<Lines> screens(const std::vector<std::string>& scenario) {
    std::vector<Lines> out;
    for (const auto& line : scenario) {
      const auto before = booted.context.recorder().all().size();
      ScenarioRunner runner(booted.device, booted.actions);
      runner.runLine(line);
      Lines written;
      const auto records = booted.context.recorder().all();
      for (auto i = before; i < records.size(); ++i)
        if (records[i].kind == "screen") written.push_back(records[i].line["screen"].dump());
        else if (records[i].kind == "error") ADD_FAILURE() << line << ": " << records[i].line.dump();
      out.push_back(written);
    }
    return out;
  }

  ActionTable table = makeActionTable();
  std::shared_ptr<HandMadeNativeAds> ads;
  BootedDevice booted;
};

std::string shown(int ad, const char* unit, const char* clip, const char* frame, int order) {
  return std::string(R"({"nativeAd":)") + std::to_string(ad) + R"(,"adUnitId":")" + unit + R"(","shown":true,"clip":)" + clip +
         R"(,"frame":)" + frame + R"(,"order":)" + std::to_string(order) + "}";
}
std::string hidden(int ad, const char* unit) {
  return std::string(R"({"nativeAd":)") + std::to_string(ad) + R"(,"adUnitId":")" + unit + R"(","shown":false})";
}

const char* const kClip1 = R"({"x":10,"y":100,"width":300,"height":200})";
const char* const kFrame1 = R"({"x":10,"y":80,"width":300,"height":320})";
const char* const kClip2 = R"({"x":20,"y":150,"width":300,"height":300})";
const char* const kFrame2 = R"({"x":20,"y":150,"width":300,"height":300})";

TEST_F(NativeAdScreenTest, EachSettledChangeWritesOneLinePerAdAndNothingElseDoes) {
  const auto written = screens({
      R"({"device": "test.place", "ad": 1, "clip": {"x": 10, "y": 100, "width": 300, "height": 200}, "frame": {"x": 0, "y": -20, "width": 300, "height": 320}})",
      R"({"device": "test.place", "ad": 1, "clip": {"x": 10, "y": 100, "width": 300, "height": 200}, "frame": {"x": 0, "y": -20, "width": 300, "height": 320}})",
      R"({"device": "test.flicker", "ad": 1})",
      R"({"device": "test.place", "ad": 2, "clip": {"x": 20, "y": 150, "width": 300, "height": 300}, "frame": {"x": 0, "y": 0, "width": 300, "height": 300}})",
      R"({"device": "test.place", "ad": 1, "clip": {"x": 10, "y": 100, "width": 300, "height": 200}, "frame": {"x": 0, "y": -20, "width": 300, "height": 320}})",
      R"({"device": "native.click"})",
      R"({"device": "test.hide", "ad": 1})",
      R"({"device": "test.hide", "ad": 1})",
      R"({"device": "test.remove", "ad": 2})",
      R"({"wait": 1})",
  });
  const std::vector<Lines> expected = {
      {shown(1, "A", kClip1, kFrame1, 0)},
      {},  // the same place again
      {},  // hidden and shown again in one go
      {shown(2, "B", kClip2, kFrame2, 1)},
      {shown(1, "A", kClip1, kFrame1, 1), shown(2, "B", kClip2, kFrame2, 0)},  // 1 comes to the front
      {},
      {hidden(1, "A")},  // 2 lay behind it and stays at 0
      {},
      {hidden(2, "B")},  // its view gone with the ad
      {},
  };
  EXPECT_EQ(written, expected);
}

TEST_F(NativeAdScreenTest, AnAdFollowingAScrollContainerWritesOnlyWhenThePictureChanges) {
  const auto written = screens({
      R"({"device": "page.addScrollContainer", "name": "feed", "frame": {"x": 0, "y": 100, "width": 375, "height": 400}, "contentSize": {"width": 375, "height": 2000}})",
      R"({"device": "test.follow", "ad": 2, "name": "feed", "clip": {"x": 16, "y": 300, "width": 343, "height": 320}, "frame": {"x": 16, "y": 300, "width": 343, "height": 320}})",
      R"({"device": "page.scroll", "name": "feed", "y": 250, "steps": 10})",
      R"({"device": "page.scroll", "name": "feed", "y": 250})",
      R"({"device": "page.changeScrollContainer", "name": "feed", "frame": {"x": 0, "y": 0, "width": 375, "height": 400}})",
      R"({"device": "page.scroll", "name": "feed", "y": 2000, "steps": 3})",
      R"({"device": "page.scroll", "name": "feed", "y": 300})",
      R"({"device": "page.removeScrollContainer", "name": "feed"})",
      R"({"device": "page.scroll", "name": "feed", "y": 310})",
  });
  const std::vector<Lines> expected = {
      {},
      {shown(2, "B", R"({"x":16,"y":400,"width":343,"height":100})", R"({"x":16,"y":400,"width":343,"height":320})", 0)},
      {shown(2, "B", R"({"x":16,"y":150,"width":343,"height":320})", R"({"x":16,"y":150,"width":343,"height":320})", 0)},
      {},  // re-rendered to the same picture
      {},  // laid out anew without scrolling: nothing follows
      {hidden(2, "B")},
      {shown(2, "B", R"({"x":16,"y":0,"width":343,"height":320})", R"({"x":16,"y":0,"width":343,"height":320})", 0)},
      {},  // out of the hierarchy, but no offset changed yet
      {hidden(2, "B")},
  };
  EXPECT_EQ(written, expected);
}

TEST_F(NativeAdScreenTest, AnAdNeverShownWritesNothingAndTheEndLineComesAfterTheLastChange) {
  const auto before = booted.lines().size();
  Lines transcript = booted.run(R"({"device": "test.place", "ad": 2, "clip": {"x": 0, "y": 0, "width": 100, "height": 100}, "frame": {"x": 0, "y": 0, "width": 100, "height": 100}})");
  transcript.erase(transcript.begin(), transcript.begin() + static_cast<std::ptrdiff_t>(before));
  ASSERT_EQ(transcript.size(), 2u);
  EXPECT_EQ(transcript[0], R"({"t":0,"screen":{"nativeAd":2,"adUnitId":"B","shown":true,"clip":{"x":0,"y":0,"width":100,"height":100},"frame":{"x":0,"y":0,"width":100,"height":100},"order":0}})");
  EXPECT_EQ(transcript[1], R"({"t":0,"end":{"unanswered":[]}})");
}

}  // namespace
