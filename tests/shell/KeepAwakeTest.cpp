// Launch and the keep-awake check: the idle timer, the 3-second timer, the audio session, and the
// page's "vq_keep_awake" answer in the host window.
#include <gtest/gtest.h>

#include <functional>

#include "app/VostraneBridgeViewController.h"
#include "platform/avfaudio/AudioSessionControl.h"
#include "platform/webkit/WebKitControl.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using Failure = AudioSessionControl::Failure;

std::vector<double> idleTimerChangeTimes(PlatformContext& context) {
  std::vector<double> out;
  for (const auto& r : context.recorder().all())
    if (r.kind == "idleTimerDisabled") out.push_back(toSeconds(r.t));
  return out;
}

}  // namespace

TEST(Launch, DisablesTheIdleTimerAndSetsUpPlaybackBesideOtherAudio) {
  LaunchedApp app;
  EXPECT_TRUE(app.launched);
  EXPECT_TRUE(app.idleTimerDisabled());
  const auto calls = AudioSessionControl::calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, AudioSessionCall::Kind::SetCategory);
  EXPECT_EQ(calls[0].category, AVAudioSessionCategoryPlayback);
  EXPECT_EQ(calls[0].mode, AVAudioSessionModeDefault);
  EXPECT_EQ(calls[0].options, AVAudioSessionCategoryOptionMixWithOthers);
  EXPECT_EQ(calls[1].kind, AudioSessionCall::Kind::SetActive);
  EXPECT_TRUE(calls[1].active);
  EXPECT_EQ(calls[1].options, 0u);
  EXPECT_TRUE(calls[0].succeeded && calls[1].succeeded);
}

TEST(Launch, AudioSessionFailuresAreDroppedAndActivationIsAlwaysTried) {
  struct Row {
    bool categoryFails, activationFails;
  };
  for (const Row row : {Row{true, false}, Row{false, true}, Row{true, true}}) {
    SCOPED_TRACE(testing::Message() << "category fails " << row.categoryFails << ", activation fails " << row.activationFails);
    PlatformContext context;
    if (row.categoryFails) AudioSessionControl::failCategoryChanges(Failure::Next);
    if (row.activationFails) AudioSessionControl::failActivations(Failure::Next);
    EXPECT_TRUE(UIKitControl::launch(classNamed<UIApplicationDelegate, AppDelegate>("AppDelegate")));
    const auto calls = AudioSessionControl::calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].succeeded, !row.categoryFails);
    EXPECT_EQ(calls[1].kind, AudioSessionCall::Kind::SetActive);
    EXPECT_EQ(calls[1].succeeded, !row.activationFails);
    // After a failed change the session is activated in the category it had.
    EXPECT_EQ(AVAudioSession::sharedInstance().category(), row.categoryFails ? AVAudioSessionCategorySoloAmbient : AVAudioSessionCategoryPlayback);
    EXPECT_TRUE(context.recorder().values("log").empty());
  }
}

TEST(KeepAwake, FirstTickComesThreeSecondsAfterLaunchAndRepeats) {
  LaunchedApp app;
  auto scene = UIKitControl::connectWindowScene();
  WebKitControl::setItem(*webViewOf(scene), "vq_keep_awake", "0");
  app.runUntilIdle();
  app.advance(2.999);
  EXPECT_TRUE(app.idleTimerDisabled());  // launch itself runs no check
  app.advance(0.001);
  EXPECT_FALSE(app.idleTimerDisabled());
  WebKitControl::setItem(*webViewOf(scene), "vq_keep_awake", "1");
  app.advance(3.0);
  EXPECT_TRUE(app.idleTimerDisabled());
  EXPECT_EQ(idleTimerChangeTimes(app.context), (std::vector<double>{0.0, 3.0, 6.0}));
}

TEST(KeepAwake, BecomingActiveChecksAtOnce) {
  LaunchedApp app;
  auto scene = UIKitControl::connectWindowScene();
  WebKitControl::setItem(*webViewOf(scene), "vq_keep_awake", "0");
  UIKitControl::becomeActive();
  EXPECT_TRUE(app.idleTimerDisabled());  // the answer comes in a later turn
  app.runUntilIdle();
  EXPECT_FALSE(app.idleTimerDisabled());
  EXPECT_EQ(idleTimerChangeTimes(app.context), (std::vector<double>{0.0, 0.0}));
}

// What the page answers, through the page's own engine: only the string "0" lets the display sleep.
TEST(KeepAwake, OnlyTheExactStringZeroLetsTheDisplaySleep) {
  struct Row {
    const char* answer;
    std::function<void(WKWebView&)> prepare;
    bool displayKeptAwake;
  };
  auto stored = [](const char* value) { return [value](WKWebView& page) { WebKitControl::setItem(page, "vq_keep_awake", value); }; };
  auto pageScript = [](const char* script) { return [script](WKWebView& page) { page.evaluateJavaScript(script, nullptr); }; };
  const Row rows[] = {
      {"\"0\"", stored("0"), false},
      {"\" 0\"", stored(" 0"), true},
      {"\"00\"", stored("00"), true},
      {"\"0.0\"", stored("0.0"), true},
      {"\"false\"", stored("false"), true},
      {"the empty string", stored(""), true},
      {"null (key removed)", [](WKWebView& page) { WebKitControl::removeItem(page, "vq_keep_awake"); }, true},
      {"the number 0", pageScript("localStorage.getItem = function () { return 0; };"), true},
      {"undefined", pageScript("localStorage.getItem = function () {};"), true},
      {"an evaluation error", pageScript("localStorage.getItem = function () { throw new Error('storage is gone'); };"), true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.answer);
    LaunchedApp app;
    auto scene = UIKitControl::connectWindowScene();
    auto page = webViewOf(scene);
    // Start from the opposite decision, so the row's check has to change it.
    WebKitControl::setItem(*page, "vq_keep_awake", row.displayKeptAwake ? "0" : "1");
    UIKitControl::becomeActive();
    app.runUntilIdle();
    ASSERT_EQ(app.idleTimerDisabled(), !row.displayKeptAwake);
    row.prepare(*page);
    app.advance(3.0);
    EXPECT_EQ(app.idleTimerDisabled(), row.displayKeptAwake);
  }
}

TEST(KeepAwake, WithoutAWindowSceneTheDisplayStaysAwake) {
  LaunchedApp app;
  UIApplication::sharedApplication().setIdleTimerDisabled(false);
  app.advance(3.0);
  EXPECT_TRUE(app.idleTimerDisabled());
}

TEST(KeepAwake, TheDelegatesWindowAloneDecidesWhenSet) {
  LaunchedApp app;
  auto scene = UIKitControl::connectWindowScene();
  auto scenePage = webViewOf(scene);
  WebKitControl::setItem(*scenePage, "vq_keep_awake", "0");
  // Counts the scene page's reads, to show it is not consulted.
  scenePage->evaluateJavaScript(
      "var reads = 0; var read = localStorage.getItem; localStorage.getItem = function (k) { reads++; return read(k); };", nullptr);

  auto windowWithRoot = [](std::shared_ptr<UIViewController> root) {
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(std::move(root));
    return window;
  };
  // Whether the display is kept awake after a tick with this window as the delegate's, starting
  // from an enabled idle timer.
  auto keptAwakeWith = [&](std::shared_ptr<UIWindow> window) {
    app.delegate()->setWindow(std::move(window));
    UIApplication::sharedApplication().setIdleTimerDisabled(false);
    app.advance(3.0);
    return app.idleTimerDisabled();
  };

  // A root that is no bridge view controller, or one whose bridge is not set up yet, keeps the
  // display awake.
  EXPECT_TRUE(keptAwakeWith(windowWithRoot(std::make_shared<UIViewController>())));
  EXPECT_TRUE(keptAwakeWith(windowWithRoot(std::make_shared<VostraneBridgeViewController>())));

  // A bridge view controller with a web view in the delegate's window: its page decides.
  auto controller = std::make_shared<VostraneBridgeViewController>();
  auto hosting = windowWithRoot(controller);
  controller->loadViewIfNeeded();
  WebKitControl::setItem(*controller->webView(), "vq_keep_awake", "0");
  WebKitControl::setItem(*scenePage, "vq_keep_awake", "1");
  EXPECT_FALSE(keptAwakeWith(hosting));

  std::optional<json> reads;
  scenePage->evaluateJavaScript("reads", [&](std::optional<json> result, ErrorPtr) { reads = result; });
  app.runUntilIdle();
  EXPECT_EQ(reads, json(0));
}

TEST(KeepAwake, EachOutstandingCheckAppliesItsOwnAnswerInOrder) {
  LaunchedApp app;
  auto scene = UIKitControl::connectWindowScene();
  WebKitControl::setItem(*webViewOf(scene), "vq_keep_awake", "0");
  app.delegate()->refreshKeepAwake();
  WebKitControl::setItem(*webViewOf(scene), "vq_keep_awake", "1");
  app.delegate()->refreshKeepAwake();
  app.runUntilIdle();
  EXPECT_EQ(app.context.recorder().values("idleTimerDisabled"), (std::vector<json>{true, false, true}));
}

TEST(KeepAwake, TheTimerDoesNotKeepTheDelegateAlive) {
  LaunchedApp app;
  std::weak_ptr<AppDelegate> delegate = app.delegate();
  UIKitControl::setDelegateForTesting(nullptr);
  EXPECT_TRUE(delegate.expired());
  UIApplication::sharedApplication().setIdleTimerDisabled(false);
  app.advance(3.0);  // the tick finds no delegate and does nothing
  EXPECT_FALSE(app.idleTimerDisabled());
}
