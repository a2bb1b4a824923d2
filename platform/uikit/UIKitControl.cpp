/*
 * Plays the system's part by changing the shared application's delegate and scene list and calling
 * the delegates in turn. Launch comes first, because a scene connected while there is no
 * application delegate is listed but gets no configuration or scene delegate. Later URLs and
 * activities reach the scene delegate made during connection, while activation changes go to the
 * application delegate.
 */
#include "platform/uikit/UIKitControl.h"

bool UIKitControl::launch(const ClassOf<UIApplicationDelegate>& delegateClass) {
  auto& app = UIApplication::sharedApplication();
  // Set before the callback, so the delegate is already in place while it finishes launching.
  app.delegate_ = delegateClass.create();
  return app.delegate_->applicationDidFinishLaunchingWithOptions(app, {});
}

void UIKitControl::connect(const std::shared_ptr<UIScene>& scene, const UISceneConnectionOptions& options) {
  auto& app = UIApplication::sharedApplication();
  // Listed before the delegate is asked, and still listed when a check below returns early.
  app.scenes_.push_back(scene);
  if (!app.delegate_) return;
  auto configuration = app.delegate_->applicationConfigurationForConnectingSceneSessionOptions(app, scene->session(), options);
  scene->session()->configuration = configuration;
  if (!configuration || !configuration->delegateClass) return;
  // Stored on the scene first, so the callback can already find it there.
  scene->delegate = configuration->delegateClass->create();
  scene->delegate->sceneWillConnectToSessionOptions(scene, scene->session(), options);
}

std::shared_ptr<UIWindowScene> UIKitControl::connectWindowScene(const UISceneConnectionOptions& options) {
  auto scene = std::make_shared<UIWindowScene>(std::make_shared<UISceneSession>(UIWindowSceneSessionRoleApplication));
  connect(scene, options);
  return scene;
}

std::shared_ptr<UIScene> UIKitControl::connectOtherScene() {
  auto scene = std::make_shared<UIScene>(std::make_shared<UISceneSession>("UIWindowSceneSessionRoleExternalDisplayNonInteractive"));
  connect(scene, {});
  return scene;
}

void UIKitControl::becomeActive() {
  auto& app = UIApplication::sharedApplication();
  if (app.delegate_) app.delegate_->applicationDidBecomeActive(app);
}

void UIKitControl::resignActive() {
  auto& app = UIApplication::sharedApplication();
  if (app.delegate_) app.delegate_->applicationWillResignActive(app);
}

void UIKitControl::openURLContexts(const std::shared_ptr<UIScene>& scene, const std::vector<UIOpenURLContext>& contexts) {
  if (scene && scene->delegate) scene->delegate->sceneOpenURLContexts(scene, contexts);
}

void UIKitControl::continueUserActivity(const std::shared_ptr<UIScene>& scene, const NSUserActivity& activity) {
  if (scene && scene->delegate) scene->delegate->sceneContinueUserActivity(scene, activity);
}

void UIKitControl::setDelegateForTesting(std::shared_ptr<UIApplicationDelegate> delegate) {
  UIApplication::sharedApplication().delegate_ = std::move(delegate);
}

// Replaces the whole list: a scene left out is dropped from it, and no delegate is told.
void UIKitControl::setSceneOrderForTesting(std::vector<std::shared_ptr<UIScene>> scenes) {
  UIApplication::sharedApplication().scenes_ = std::move(scenes);
}
