/*
 * Builds the window when a scene connects and then passes that event on, while opened URLs and
 * continued user activities go straight to the shared proxy.
 */
#include "app/SceneDelegate.h"

#include "app/VostraneBridgeViewController.h"
#include "platform/runtime/SceneDelegateProxy.h"

void SceneDelegate::sceneWillConnectToSessionOptions(const std::shared_ptr<UIScene>& scene, const std::shared_ptr<UISceneSession>& session,
                                                     const UISceneConnectionOptions& options) {
  auto windowScene = std::dynamic_pointer_cast<UIWindowScene>(scene);
  // A scene that is not a window scene gets no window, and its connection is not forwarded either.
  if (!windowScene) return;
  // Kept in the member so that the window outlives this call.
  window_ = UIWindow::initWithWindowScene(windowScene);
  window_->setRootViewController(std::make_shared<VostraneBridgeViewController>());
  window_->makeKeyAndVisible();
  // Last, so the runtime finds the window key and visible with the bridge view controller at its root.
  SceneDelegateProxy::shared().sceneWillConnectToSessionOptions(scene, session, options);
}

void SceneDelegate::sceneOpenURLContexts(const std::shared_ptr<UIScene>& scene, const std::vector<UIOpenURLContext>& contexts) {
  SceneDelegateProxy::shared().sceneOpenURLContexts(scene, contexts);
}

void SceneDelegate::sceneContinueUserActivity(const std::shared_ptr<UIScene>& scene, const NSUserActivity& activity) {
  SceneDelegateProxy::shared().sceneContinueUserActivity(scene, activity);
}
