// The device actions of the page, the application and its scenes, the audio session and the Apple
// sheet, as a scenario line runs them.
#include <gtest/gtest.h>

#include "platform/authservices/AuthorizationControl.h"
#include "platform/avfaudio/AudioSessionControl.h"
#include "platform/runtime/RuntimeControl.h"
#include "platform/runtime/SceneDelegateProxy.h"
#include "platform/webkit/WebKitControl.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

struct DeviceWithApp : LaunchedApp {
  Device device{context};
  ActionTable actions = makeActionTable();

  DeviceWithApp() { device.addScene(UIKitControl::connectWindowScene()); }

  // Runs one scenario line: its "device" field picks the action, which then reads its other fields
  // from the same line. The main run loop is emptied afterwards, so a test can check the effect at
  // once. An action that throws skips that step.
  void run(const json& line) {
    const auto* action = actions.find(line.at("device").get<std::string>());
    ASSERT_TRUE(action) << line.dump();
    action->run(device, line);
    runUntilIdle();
  }
  // Returns the message of the error that the line causes. Only ScenarioError is caught, so
  // another exception still fails the test. A line that is wrongly accepted gives "(no error)",
  // which matches none of the expected messages.
  std::string failure(const json& line) {
    try {
      run(line);
    } catch (const ScenarioError& e) {
      return e.what();
    }
    return "(no error)";
  }
  // Follows the bridge pointer without a check, so the scene must exist and have a web view.
  WKWebView& page(std::size_t scene = 0) { return *device.bridge(scene)->webView(); }
  // Leaves an Apple request pending for the device action under test to complete or fail. It needs
  // an idle plugin, so the earlier sign-in must have been answered first.
  void signIn(const std::string& id) {
    signInPluginOf(device.scenes()[0])->apple(RuntimeControl::makeCall(id, "apple", {{"nonce", "n"}}));
    runUntilIdle();
  }
  static std::optional<CallAnswer> answer(const std::string& id) { return RuntimeControl::callLog().answerOf(id); }
};

}  // namespace

TEST(PageActions, SetAndRemoveItemsAndEvaluateScriptShowingItsOutcome) {
  DeviceWithApp app;
  app.run({{"device", "page.setItem"}, {"key", "vq_keep_awake"}, {"value", "0"}});
  EXPECT_EQ(WebKitControl::item(app.page(), "vq_keep_awake"), "0");
  app.run({{"device", "page.evaluate"}, {"script", "localStorage.getItem('vq_keep_awake')"}});
  app.run({{"device", "page.removeItem"}, {"key", "vq_keep_awake"}});
  EXPECT_FALSE(WebKitControl::item(app.page(), "vq_keep_awake"));
  app.run({{"device", "page.evaluate"}, {"script", "var x = 1"}});
  app.run({{"device", "page.evaluate"}, {"script", "throw new Error('boom')"}});

  // Keeps only the script records, since the recorder holds other kinds as well.
  std::vector<json> lines;
  for (const auto& r : app.context.recorder().all())
    if (r.kind == "script") lines.push_back(r.line);
  // The three outcomes have different shapes: a value gives "result", a thrown error gives
  // "error", and a declaration, which evaluates to undefined, gives neither.
  EXPECT_EQ(lines, (std::vector<json>{{{"script", "localStorage.getItem('vq_keep_awake')"}, {"result", "0"}},
                                      {{"script", "var x = 1"}},
                                      {{"script", "throw new Error('boom')"}, {"error", "Error: boom"}}}));
}

TEST(PageActions, BadFieldsAreNamed) {
  DeviceWithApp app;
  EXPECT_EQ(app.failure({{"device", "page.setItem"}, {"key", "k"}}), "missing field \"value\" (string)");
  EXPECT_EQ(app.failure({{"device", "page.setItem"}, {"key", 1}, {"value", "v"}}), "field \"key\" must be a string");
  // Scene 3 is a well-formed index that has no scene behind it, while -1 below is refused as a
  // field value. The two cases have different messages.
  EXPECT_EQ(app.failure({{"device", "page.evaluate"}, {"script", "1"}, {"scene", 3}}), "window scene 3 has no web view");
  EXPECT_EQ(app.failure({{"device", "page.removeItem"}, {"key", "k"}, {"scene", -1}}), "field \"scene\" must not be negative");
}

TEST(AppActions, ScenesConnectAndTheApplicationBecomesActive) {
  DeviceWithApp app;
  app.run({{"device", "scene.connect"}});
  ASSERT_EQ(app.device.scenes().size(), 2u);
  ASSERT_TRUE(app.device.bridge(1));
  EXPECT_NE(app.device.bridge(1), app.device.bridge(0));
  // Each scene's page has its own storage here: the key set in scene 1 must not turn up in scene
  // 0.
  app.run({{"device", "page.setItem"}, {"key", "k"}, {"value", "second"}, {"scene", 1}});
  EXPECT_EQ(WebKitControl::item(app.page(1), "k"), "second");
  EXPECT_FALSE(WebKitControl::item(app.page(0), "k"));

  app.run({{"device", "scene.connectOther"}});
  // The other kind of scene joins the application but not the device's list, so the device still
  // counts two while the application counts three. Scene numbers in later lines therefore do not
  // shift.
  EXPECT_EQ(app.device.scenes().size(), 2u);
  EXPECT_EQ(UIApplication::sharedApplication().connectedScenes().size(), 3u);

  app.run({{"device", "page.setItem"}, {"key", "vq_keep_awake"}, {"value", "0"}});
  app.run({{"device", "app.becomeActive"}});
  // The stored "0" asks for no keep-awake, so becoming active must leave the idle timer enabled.
  EXPECT_FALSE(app.idleTimerDisabled());
}

TEST(AudioActions, MakeTheSessionsCallsFail) {
  DeviceWithApp app;
  app.run({{"device", "audio.failCategory"}, {"when", "every"}});
  // Without "when" the failure is for the next call only: below, the first activation fails and
  // the second succeeds, while "every" makes both category changes fail.
  app.run({{"device", "audio.failActivation"}});
  auto& session = AVAudioSession::sharedInstance();
  EXPECT_FALSE(session.setCategoryModeOptions(AVAudioSessionCategoryPlayback, AVAudioSessionModeDefault, 0, nullptr));
  EXPECT_FALSE(session.setCategoryModeOptions(AVAudioSessionCategoryPlayback, AVAudioSessionModeDefault, 0, nullptr));
  EXPECT_FALSE(session.setActiveWithOptions(true, 0, nullptr));
  EXPECT_TRUE(session.setActiveWithOptions(true, 0, nullptr));
  app.run({{"device", "audio.failCategory"}, {"when", "never"}});
  EXPECT_TRUE(session.setCategoryModeOptions(AVAudioSessionCategoryPlayback, AVAudioSessionModeDefault, 0, nullptr));
  // An unknown word is refused with the list of accepted ones instead of falling back to the
  // default.
  EXPECT_EQ(app.failure({{"device", "audio.failActivation"}, {"when", "always"}}), "field \"when\" must be \"next\", \"every\" or \"never\"");
}

TEST(AppleActions, CompleteWithTextOrBytesAndPickARequest) {
  DeviceWithApp app;
  app.signIn("a1");
  // Connected directly, so this scene is not in the device's list. The request is still reachable,
  // because the action picks it by number and not by scene.
  auto second = UIKitControl::connectWindowScene();
  signInPluginOf(second)->apple(RuntimeControl::makeCall("a2", "apple", {{"nonce", "n"}}));
  app.runUntilIdle();

  // The bytes 0x74 0x6F 0x6B spell "tok". Request 2 is the later one, so the earlier call must
  // stay unanswered.
  app.run({{"device", "apple.complete"}, {"request", 2}, {"identityTokenBytes", {0x74, 0x6F, 0x6B}}, {"authorizationCode", "c"}});
  ASSERT_TRUE(DeviceWithApp::answer("a2"));
  EXPECT_EQ(DeviceWithApp::answer("a2")->data, (json{{"idToken", "tok"}, {"authorizationCode", "c"}}));
  EXPECT_FALSE(DeviceWithApp::answer("a1"));

  // No number is needed now that only the first request is left, and the code that was left out
  // arrives as an empty string.
  app.run({{"device", "apple.complete"}, {"identityToken", "t"}});
  EXPECT_EQ(DeviceWithApp::answer("a1")->data, (json{{"idToken", "t"}, {"authorizationCode", ""}}));
}

TEST(AppleActions, OtherCredentialsAndErrors) {
  DeviceWithApp app;
  app.signIn("password");
  app.run({{"device", "apple.completeWithPassword"}});
  EXPECT_EQ(DeviceWithApp::answer("password")->message, "provider_error");
  // Possible only because the sign-in before it has been answered; the plugin takes one call at a
  // time.
  app.signIn("cancel");
  app.run({{"device", "apple.fail"}, {"code", 1001}});
  EXPECT_EQ(DeviceWithApp::answer("cancel")->message, "cancelled");
  app.signIn("no token");
  // With no token field the credential carries no token, which the plugin rejects, although the
  // request itself completed.
  app.run({{"device", "apple.complete"}});
  EXPECT_EQ(DeviceWithApp::answer("no token")->message, "provider_error");
}

TEST(AppleActions, BadFieldsAndNothingPendingAreNamed) {
  DeviceWithApp app;
  // Run before any sign-in, so this is the message for no request at all; the one with number 7
  // below is for a request that does not match.
  EXPECT_EQ(app.failure({{"device", "apple.fail"}, {"code", 1001}}), "no Apple request is pending");
  // This one request stays pending through the remaining lines, which shows that each is refused
  // for its fields and not for want of a request.
  app.signIn("a");
  EXPECT_EQ(app.failure({{"device", "apple.fail"}, {"code", 1001}, {"request", 7}}), "no Apple request number 7 is pending");
  EXPECT_EQ(app.failure({{"device", "apple.fail"}}), "missing field \"code\" (integer)");
  EXPECT_EQ(app.failure({{"device", "apple.complete"}, {"identityToken", "t"}, {"identityTokenBytes", {1}}}),
            "give \"identityToken\" or \"identityTokenBytes\", not both");
  // 256 is the first value that does not fit in a byte; it is refused, not cut down to 0.
  EXPECT_EQ(app.failure({{"device", "apple.complete"}, {"authorizationCodeBytes", {256}}}),
            "field \"authorizationCodeBytes\" must hold integers from 0 to 255");
  // Request numbers start at 1, so 0 is refused as a field value before any request is looked for.
  EXPECT_EQ(app.failure({{"device", "apple.complete"}, {"request", 0}}), "field \"request\" must be 1 or more");
  EXPECT_EQ(AuthorizationControl::pending().size(), 1u);  // bad lines answer nothing
  EXPECT_FALSE(DeviceWithApp::answer("a"));
}

TEST(AppActions, WindowsOfTheDelegateAndOfTheSceneMoveWhereTheKeepAwakeCheckLooks) {
  DeviceWithApp app;
  const auto scene = std::dynamic_pointer_cast<UIWindowScene>(app.device.scenes()[0]);
  const auto first = windowOf(scene);
  app.run({{"device", "page.setItem"}, {"key", "vq_keep_awake"}, {"value", "0"}});

  struct Step {
    json line;
    bool idleTimerDisabled;  // after the keep-awake check that follows
  };
  const Step steps[] = {
      {{{"device", "app.setWindow"}, {"window", "noRoot"}}, true},
      {{{"device", "app.setWindow"}, {"window", "scene"}}, false},
      {{{"device", "app.setWindow"}, {"window", "plainRoot"}}, true},
      {{{"device", "app.setWindow"}, {"window", "none"}}, false},
      // A second, key window without a root, then taken away: no key window is left.
      {{{"device", "scene.addWindow"}, {"key", true}}, true},
      {{{"device", "scene.removeWindow"}, {"window", 1}}, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.line.dump());
    app.run(step.line);
    app.run({{"device", "app.becomeActive"}});
    EXPECT_EQ(app.idleTimerDisabled(), step.idleTimerDisabled);
  }
  EXPECT_EQ(scene->windows(), (std::vector<std::shared_ptr<UIWindow>>{first}));
  EXPECT_FALSE(scene->keyWindow());

  // The root cleared: the page lives on out of the window, and page actions still reach it.
  app.run({{"device", "scene.clearRoot"}});
  EXPECT_FALSE(first->rootViewController());
  app.run({{"device", "page.setItem"}, {"key", "k"}, {"value", "v"}});
  EXPECT_EQ(WebKitControl::item(app.page(), "k"), "v");
  app.run({{"device", "scene.removeWindow"}});
  EXPECT_TRUE(scene->windows().empty());
  EXPECT_TRUE(app.device.bridge(0));

  app.run({{"device", "scene.connectOther"}, {"first", true}});
  EXPECT_FALSE(std::dynamic_pointer_cast<UIWindowScene>(UIApplication::sharedApplication().connectedScenes().front()));
}

TEST(AppActions, SafeAreaUrlsAndActivitiesReachTheScene) {
  DeviceWithApp app;
  app.run({{"device", "scene.setSafeArea"}, {"top", 47}, {"bottom", 34}});
  const auto root = bridgeControllerOf(app.device.scenes()[0])->view();
  EXPECT_EQ(root->safeAreaInsets(), (UIEdgeInsets{47, 0, 34, 0}));
  app.run({{"device", "scene.openURL"}, {"urls", {"a://1", "a://2"}}});
  app.run({{"device", "scene.continueActivity"}, {"activityType", "browse"}});
  const auto heard = SceneDelegateProxy::shared().heard();
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[heard.size() - 2].urls, (std::vector<std::string>{"a://1", "a://2"}));
  EXPECT_EQ(heard.back().activityType, "browse");
}

TEST(AppActions, BadFieldsAreNamed) {
  DeviceWithApp app;
  const std::pair<json, std::string> rows[] = {
      {{{"device", "app.setWindow"}, {"window", "big"}}, "field \"window\" must be \"none\", \"scene\", \"noRoot\" or \"plainRoot\""},
      {{{"device", "app.setWindow"}, {"window", "scene"}, {"scene", 2}}, "there is no window scene 2"},
      {{{"device", "scene.addWindow"}, {"root", "bridge"}}, "field \"root\" must be \"none\" or \"plain\""},
      {{{"device", "scene.removeWindow"}, {"window", 1}}, "window scene 0 has no window 1 (it has 1)"},
      {{{"device", "scene.clearRoot"}, {"scene", -1}}, "field \"scene\" must not be negative"},
      {{{"device", "scene.setSafeArea"}, {"top", -1}}, "field \"top\" must be from 0 to 10000 points"},
      {{{"device", "scene.openURL"}, {"urls", {"a", 1}}}, "field \"urls\" must be an array of strings"},
      {{{"device", "scene.continueActivity"}}, "missing field \"activityType\" (string)"},
      {{{"device", "runtime.releasePlugin"}, {"plugin", "Nope"}}, "the bridge holds no plugin \"Nope\""},
      {{{"device", "runtime.releasePlugin"}, {"plugin", "VostraneSignIn"}, {"thread", "any"}}, "field \"thread\" must be \"main\" or \"background\""},
      {{{"device", "runtime.releaseBridge"}, {"scene", 4}}, "there is no window scene 4 with a bridge"},
  };
  for (const auto& [line, message] : rows) EXPECT_EQ(app.failure(line), message) << line.dump();
}

TEST(RuntimeActions, APluginGoesOnTheThreadTheLineNamesAndABridgeOrWebViewGoesFromThePage) {
  for (const char* thread : {"main", "background"}) {
    SCOPED_TRACE(thread);
    DeviceWithApp app;
    app.context.recorder().setPlatformLines(true);
    std::weak_ptr<Plugin> plugin = app.device.bridge(0)->plugin("VostraneSignIn");
    app.run({{"device", "runtime.releasePlugin"}, {"plugin", "VostraneSignIn"}, {"thread", thread}});
    EXPECT_TRUE(plugin.expired());
    EXPECT_EQ(app.context.recorder().values("platform").back(), "runtime.pluginReleased");
    EXPECT_EQ(app.context.recorder().all().back().line["mainThread"], std::string(thread) == "main");
  }
  DeviceWithApp app;
  app.run({{"device", "runtime.releaseWebView"}});
  ASSERT_TRUE(app.device.bridge(0));
  EXPECT_FALSE(app.device.bridge(0)->webView());
  std::weak_ptr<Plugin> plugin = app.device.bridge(0)->plugin("VostraneSignIn");
  app.run({{"device", "runtime.releaseBridge"}});
  EXPECT_FALSE(app.device.bridge(0));
  EXPECT_TRUE(plugin.expired());
}
