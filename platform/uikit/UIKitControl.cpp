#include "platform/uikit/UIKitControl.h"

#include <algorithm>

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

std::shared_ptr<UIScene> UIKitControl::connectOtherScene(bool first) {
  auto scene = std::make_shared<UIScene>(std::make_shared<UISceneSession>("UIWindowSceneSessionRoleExternalDisplayNonInteractive"));
  connect(scene, {});
  if (first) {
    auto& scenes = UIApplication::sharedApplication().scenes_;
    std::rotate(scenes.begin(), scenes.end() - 1, scenes.end());
  }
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

void UIKitControl::setDelegateWindow(std::shared_ptr<UIWindow> window) {
  if (auto delegate = UIApplication::sharedApplication().delegate_) delegate->setWindow(std::move(window));
}

std::optional<std::size_t> UIKitControl::windowSceneIndex(const UIWindowScene& scene) {
  std::size_t index = 0;
  for (const auto& connected : UIApplication::sharedApplication().scenes_) {
    auto windowScene = std::dynamic_pointer_cast<UIWindowScene>(connected);
    if (!windowScene) continue;
    if (windowScene.get() == &scene) return index;
    ++index;
  }
  return std::nullopt;
}

std::size_t UIKitControl::windowSceneCount() {
  std::size_t count = 0;
  for (const auto& connected : UIApplication::sharedApplication().scenes_)
    if (std::dynamic_pointer_cast<UIWindowScene>(connected)) ++count;
  return count;
}

json UIKitControl::describeWindow(const std::shared_ptr<UIWindow>& window) {
  if (!window) return nullptr;
  auto scene = window->windowScene();
  const auto sceneIndex = scene ? windowSceneIndex(*scene) : std::nullopt;
  if (!sceneIndex) return json{{"scene", nullptr}};
  const auto windows = scene->windows();
  const auto at = std::find(windows.begin(), windows.end(), window) - windows.begin();
  return json{{"scene", *sceneIndex}, {"window", at}};
}
