/*
 * Launches the app in a platform context of its own and gives tests a path from a scene to its
 * delegate, window, bridge controller, web view and plugin. Each lookup builds on the one before
 * it. Time moves only when a test runs or advances the context's main run loop.
 */
#pragma once
// A device with the app launched on it, and ways to reach what a window scene holds.
#include <memory>

#include "app/AppDelegate.h"
#include "app/SceneDelegate.h"
#include "app/VostraneSignInPlugin.h"
#include "platform/PlatformContext.h"
#include "platform/runtime/BridgeViewController.h"
#include "platform/uikit/UIKitControl.h"
#include "platform/webkit/WKWebView.h"

struct LaunchedApp {
  PlatformContext context;
  // Must stay declared after context: members are initialised in order, so the launch takes place
  // with the context already set up.
  bool launched = UIKitControl::launch(classNamed<UIApplicationDelegate, AppDelegate>("AppDelegate"));

  std::shared_ptr<AppDelegate> delegate() const {
    return std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication().delegate());
  }
  bool idleTimerDisabled() const { return UIApplication::sharedApplication().isIdleTimerDisabled(); }
  void runUntilIdle() { context.mainRunLoop().runUntilIdle(); }
  void advance(double s) { context.mainRunLoop().advanceBy(seconds(s)); }
};

// Null when the scene's delegate is no SceneDelegate, or when it holds no window.
inline std::shared_ptr<UIWindow> windowOf(const std::shared_ptr<UIScene>& scene) {
  auto delegate = std::dynamic_pointer_cast<SceneDelegate>(scene->delegate);
  return delegate ? delegate->window() : nullptr;
}

inline std::shared_ptr<BridgeViewController> bridgeControllerOf(const std::shared_ptr<UIScene>& scene) {
  auto window = windowOf(scene);
  return window ? std::dynamic_pointer_cast<BridgeViewController>(window->rootViewController()) : nullptr;
}

// Needs a window scene whose root is a bridge controller, since the controller is used without a
// null check.
inline std::shared_ptr<WKWebView> webViewOf(const std::shared_ptr<UIScene>& scene) { return bridgeControllerOf(scene)->webView(); }

inline std::shared_ptr<VostraneSignInPlugin> signInPluginOf(const std::shared_ptr<UIScene>& scene) {
  return std::dynamic_pointer_cast<VostraneSignInPlugin>(bridgeControllerOf(scene)->bridge()->plugin("VostraneSignIn"));
}
