// Set-up lines at the top of a scenario run before the app launches; the first other line launches it.
#include <gtest/gtest.h>

#include <sstream>

#include "app/AppDelegate.h"
#include "platform/avfaudio/AudioSessionControl.h"
#include "platform/uikit/UIApplication.h"
#include "sim/DeviceHost.h"
#include "sim/ScenarioRunner.h"

namespace {

// The context is declared before the device, which is built on it and so must be destroyed first.
struct LaunchingDevice {
  PlatformContext context;
  ActionTable actions = makeActionTable();
  Device device{context};
  int launches = 0;

  void run(const std::string& scenario) {
    // Readies the device without launching the app, so set-up lines can act on it first. The
    // launch is left to the function given to the runner, which counts how often it is called.
    DeviceHost::prepare(device, actions);
    std::istringstream input(scenario);
    ScenarioRunner(device, actions, [this] {
      ++launches;
      DeviceHost::launch(device, classNamed<UIApplicationDelegate, AppDelegate>("AppDelegate"));
    }).run(input);
  }
  // Drops work still queued on the main loop while the device it may refer to exists.
  ~LaunchingDevice() { context.mainRunLoop().discardPending(); }
};

}  // namespace

TEST(SetUpLines, AFailingCategoryChangeAtTheTopFailsAtLaunchAndActivationStillRuns) {
  LaunchingDevice d;
  // The comment and the blank line don't launch the app; the wait does. By then the failure is in
  // place, so it hits the category change made at launch.
  d.run("# set-up\n{\"device\": \"audio.failCategory\"}\n\n{\"wait\": 1}\n");
  EXPECT_EQ(d.launches, 1);
  const auto calls = AudioSessionControl::calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, AudioSessionCall::Kind::SetCategory);
  EXPECT_FALSE(calls[0].succeeded);
  EXPECT_EQ(calls[1].kind, AudioSessionCall::Kind::SetActive);
  EXPECT_TRUE(calls[1].succeeded);
}

TEST(SetUpLines, TheFirstOtherLineLaunchesAndLaterSetUpLinesRunAsTheyCome) {
  LaunchingDevice d;
  d.run("{\"device\": \"page.setItem\", \"key\": \"k\", \"value\": \"v\"}\n{\"device\": \"audio.failCategory\"}\n");
  EXPECT_EQ(d.launches, 1);
  const auto calls = AudioSessionControl::calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].succeeded);  // launched before the set-up line, which fails only later calls
}

TEST(SetUpLines, AScenarioOfSetUpLinesOnlyStillLaunchesBeforeItsEnd) {
  LaunchingDevice d;
  // No other line comes, so the end of the input has to bring about the launch.
  d.run("{\"device\": \"device.autopilot\", \"area\": \"all\", \"on\": false}\n");
  EXPECT_EQ(d.launches, 1);
  EXPECT_TRUE(UIApplication::sharedApplication().isIdleTimerDisabled());
}
