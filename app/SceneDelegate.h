#pragma once
// The delegate of every window scene: gives the scene a key, visible window whose root is the bridge
// view controller, and hands the scene's events to the runtime's scene-delegate proxy.
#include <memory>

#include "platform/uikit/UIScene.h"
#include "platform/uikit/UIWindow.h"

class SceneDelegate : public UISceneDelegate {
 public:
  std::shared_ptr<UIWindow> window() const { return window_; }

  void sceneWillConnectToSessionOptions(const std::shared_ptr<UIScene>& scene, const std::shared_ptr<UISceneSession>& session,
                                        const UISceneConnectionOptions& options) override;
  void sceneOpenURLContexts(const std::shared_ptr<UIScene>& scene, const std::vector<UIOpenURLContext>& contexts) override;
  void sceneContinueUserActivity(const std::shared_ptr<UIScene>& scene, const NSUserActivity& activity) override;

 private:
  std::shared_ptr<UIWindow> window_;
};
