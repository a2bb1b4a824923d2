// Scenes: each window scene gets a key, visible window with the bridge view controller and a sign-in
// plugin of its own; other scenes are ignored; scene events go to the runtime's proxy.
#include <gtest/gtest.h>

#include "app/VostraneBridgeViewController.h"
#include "platform/runtime/SceneDelegateProxy.h"
#include "platform/webkit/WebKitControl.h"
#include "tests/shell/ShellTestSupport.h"

// Calls the delegate directly with an external display's session role, so the expected
// configuration cannot depend on the role being the ordinary window one. Creating an object
// through delegateClass and casting it shows that the class name leads to the real SceneDelegate
// type, not just to matching text.
TEST(Scenes, EveryConnectingSceneGetsTheDefaultConfigurationWithSceneDelegate) {
  LaunchedApp app;
  auto session = std::make_shared<UISceneSession>("UIWindowSceneSessionRoleExternalDisplayNonInteractive");
  auto configuration = app.delegate()->applicationConfigurationForConnectingSceneSessionOptions(UIApplication::sharedApplication(), session, {});
  EXPECT_EQ(configuration->name, "Default Configuration");
  EXPECT_EQ(configuration->role, session->role());
  ASSERT_TRUE(configuration->delegateClass);
  EXPECT_EQ(configuration->delegateClass->name, "SceneDelegate");
  EXPECT_TRUE(std::dynamic_pointer_cast<SceneDelegate>(configuration->delegateClass->create()));
}

// The scene connects with a URL so that the proxy's record can be matched to this very connection.
TEST(Scenes, AWindowSceneGetsAKeyVisibleWindowHostingTheBridgeThenTheProxyHears) {
  LaunchedApp app;
  auto scene = UIKitControl::connectWindowScene({{{"vostrane://start"}}, {}});
  auto window = windowOf(scene);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowScene(), scene);
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_FALSE(window->isHidden());
  auto controller = std::dynamic_pointer_cast<VostraneBridgeViewController>(window->rootViewController());
  ASSERT_TRUE(controller);
  // The web view reports this window only if the controller's view is loaded and sits inside it;
  // setting the root controller alone would not show that.
  EXPECT_EQ(controller->webView()->window(), window);
  EXPECT_TRUE(signInPluginOf(scene));

  const auto heard = SceneDelegateProxy::shared().heard();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].what, "connect");
  // The record's scene has to be locked before it can be compared, so the local scene pointer must
  // stay alive until here.
  EXPECT_EQ(heard[0].scene.lock(), scene);
  EXPECT_EQ(heard[0].urls, (std::vector<std::string>{"vostrane://start"}));
  EXPECT_TRUE(heard[0].keyWindowHostsBridge);  // the window was ready before the proxy heard
}

// Connecting the scene is itself heard by the proxy, so the list holds three entries: the
// connection at index 0, then the two events in the order they were sent.
TEST(Scenes, URLContextsAndUserActivitiesGoToTheProxyUnchanged) {
  LaunchedApp app;
  auto scene = UIKitControl::connectWindowScene();
  UIKitControl::openURLContexts(scene, {{"vostrane://a"}, {"vostrane://b"}});
  UIKitControl::continueUserActivity(scene, NSUserActivity{"NSUserActivityTypeBrowsingWeb"});
  const auto heard = SceneDelegateProxy::shared().heard();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[1].what, "openURLContexts");
  EXPECT_EQ(heard[1].urls, (std::vector<std::string>{"vostrane://a", "vostrane://b"}));
  EXPECT_EQ(heard[2].what, "continueUserActivity");
  EXPECT_EQ(heard[2].activityType, "NSUserActivityTypeBrowsingWeb");
  EXPECT_EQ(heard[2].scene.lock(), scene);
}

TEST(Scenes, ASceneThatIsNoWindowSceneIsIgnored) {
  LaunchedApp app;
  auto scene = UIKitControl::connectOtherScene();
  // The scene still gets a SceneDelegate. This must be asserted first, because windowOf also
  // returns null for a delegate of another type, and the next check would then pass without
  // showing anything.
  ASSERT_TRUE(std::dynamic_pointer_cast<SceneDelegate>(scene->delegate));
  EXPECT_FALSE(windowOf(scene));
  EXPECT_TRUE(SceneDelegateProxy::shared().heard().empty());
  EXPECT_TRUE(VostraneSignInPlugin::keyWindowsOfConnectedScenes().empty());
}

// The non-window scene connects between the two window scenes, so the list of key windows also
// shows that it is skipped and leaves the order of the others alone.
TEST(Scenes, TwoWindowScenesHaveTwoPluginsAndTheFirstKeyWindowHostsTheCheck) {
  LaunchedApp app;
  auto first = UIKitControl::connectWindowScene();
  UIKitControl::connectOtherScene();
  auto second = UIKitControl::connectWindowScene();
  EXPECT_NE(windowOf(first), windowOf(second));
  EXPECT_NE(bridgeControllerOf(first), bridgeControllerOf(second));
  auto firstPlugin = signInPluginOf(first), secondPlugin = signInPluginOf(second);
  ASSERT_TRUE(firstPlugin && secondPlugin);
  EXPECT_NE(firstPlugin, secondPlugin);
  // Comparing bridges shows that each plugin is tied to its own scene's controller; two distinct
  // plugins sharing one bridge would pass the check above.
  EXPECT_EQ(firstPlugin->bridge(), bridgeControllerOf(first)->bridge());
  EXPECT_EQ(secondPlugin->bridge(), bridgeControllerOf(second)->bridge());
  EXPECT_EQ(VostraneSignInPlugin::keyWindowsOfConnectedScenes(), (std::vector{windowOf(first), windowOf(second)}));

  // The first page has no stored answer, which keeps the display awake, while the second says "0".
  // The result after a tick therefore tells which page was asked.
  WebKitControl::setItem(*webViewOf(second), "vq_keep_awake", "0");
  app.advance(3.0);
  EXPECT_TRUE(app.idleTimerDisabled());  // only the first scene's page is asked

  // The first key window follows the order of the application's scenes.
  UIKitControl::setSceneOrderForTesting({second, first});
  // The next tick, six seconds after launch, asks the second page, now first in order, and its "0"
  // enables the idle timer again. Nothing in either page changed in between.
  app.advance(3.0);
  EXPECT_FALSE(app.idleTimerDisabled());
}

// The first controller's view is never loaded, so it has no bridge and the hook is called by hand.
// The second gets its bridge by loading its view, and the hook runs as part of that, so exactly
// one plugin must be found without a direct call.
TEST(BridgeViewController, TheLoadHookRegistersTheSignInPluginOnlyWithABridge) {
  LaunchedApp app;
  VostraneBridgeViewController withoutBridge;
  withoutBridge.bridgeDidLoad();  // nothing to register with
  EXPECT_FALSE(withoutBridge.bridge());

  auto controller = std::make_shared<VostraneBridgeViewController>();
  controller->loadViewIfNeeded();
  auto plugins = controller->bridge()->plugins();
  ASSERT_EQ(plugins.size(), 1u);
  EXPECT_EQ(plugins[0]->jsName(), "VostraneSignIn");
  EXPECT_TRUE(std::dynamic_pointer_cast<VostraneSignInPlugin>(plugins[0]));
}

// Only construction is tested: no view is loaded, which is why the controller made from a coder
// has no bridge yet. It has no nib name either, as none was passed.
TEST(BridgeViewController, NibAndCoderInitialisersPassTheirArgumentsOn) {
  auto bundle = std::make_shared<NSBundle>();
  VostraneBridgeViewController fromNib(std::string("Main"), bundle);
  EXPECT_EQ(fromNib.nibName(), "Main");
  EXPECT_EQ(fromNib.nibBundle(), bundle);
  VostraneBridgeViewController fromCoder{NSCoder{}};
  EXPECT_FALSE(fromCoder.nibName());
  EXPECT_FALSE(fromCoder.bridge());
}
