// The device's tear-down after the end line: an app-open show under way keeps its ad's manager,
// and with it the show's call, alive until the ad leaves the screen; the tear-down closes every
// such ad, so that nothing of the app outlives the device but what nothing would ever let go.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/AppDelegate.h"
#include "platform/PlatformContext.h"
#include "platform/ads/AdsControl.h"
#include "platform/runtime/RuntimeControl.h"
#include "sim/DeviceHost.h"
#include "sim/ScenarioRunner.h"
#include "sim/TranscriptWriter.h"

namespace {

struct Case {
  const char* what;
  std::vector<std::string> before;  // scenario lines before the shows
  std::vector<std::string> units;   // one show of an app-open ad of each unit, each loaded first
  std::vector<std::string> after;   // scenario lines after the shows
};

std::string load(const std::string& unit) { return R"({"call": "AdMob.loadAppOpen", "options": {"adId": ")" + unit + R"("}})"; }

TEST(TearDown, ClosesTheAppOpenAdsStillShownSoTheirShowsGo) {
  const Case cases[] = {
      {"an ad on screen", {}, {"a"}, {}},
      {"an ad waiting to present", {R"({"device": "device.autopilot", "area": "ads", "on": false})", R"({"device": "ads.loadSucceeds"})"}, {"a"}, {}},
      {"two ad units on screen", {}, {"a", "b"}, {}},
      {"an ad on screen after the plugin was released", {}, {"a"}, {R"({"device": "runtime.releasePlugin"})"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::weak_ptr<PluginCall>> shows;
    std::ostringstream transcript;
    TranscriptWriter writer(transcript, TranscriptWriter::Format::Json, nullptr);
    {
      PlatformContext context(Clock::Kind::Virtual);
      context.recorder().setCapturing(false);
      context.recorder().addListener([&writer](const Record& record) { writer.write(record); });
      const ActionTable actions = makeActionTable();
      Device device(context);
      DeviceHost::boot(device, actions, classNamed<UIApplicationDelegate, AppDelegate>("AppDelegate"));
      ScenarioRunner runner(device, actions);
      for (const auto& unit : c.units) {
        runner.runLine(load(unit));
        for (const auto& line : c.before) runner.runLine(line);
        runner.runLine(R"({"wait": 1})");
        shows.push_back(RuntimeControl::dispatch(device.bridge(), "AdMob", "showAppOpen", "show " + unit, json{{"adId", unit}}));
        context.mainRunLoop().runUntilIdle();
      }
      for (const auto& line : c.after) runner.runLine(line);
      runner.finish();
      writer.close();
      ASSERT_EQ(AdsControl::presentations().size(), c.units.size());
      for (const auto& show : shows) EXPECT_FALSE(show.expired());

      DeviceHost::tearDown(device);
      EXPECT_TRUE(AdsControl::presentations().empty());
    }
    for (const auto& show : shows) EXPECT_TRUE(show.expired());
    // The end line was the last: what the closing wrote reached no transcript.
    EXPECT_NE(transcript.str().find(R"("end":{"unanswered":["show )"), std::string::npos);
    EXPECT_EQ(transcript.str().find(R"("answer":"show )"), std::string::npos);
  }
}

}  // namespace
