#pragma once
// The host tests' scene delegate: each window scene gets a key window with a TestBridgeViewController.
#include "platform/uikit/UIScene.h"
#include "platform/uikit/UIWindow.h"
#include "tests/host/TestBridgeViewController.h"

class TestSceneDelegate : public UISceneDelegate {
 public:
  void sceneWillConnectToSessionOptions(const std::shared_ptr<UIScene>& scene, const std::shared_ptr<UISceneSession>&,
                                        const UISceneConnectionOptions&) override {
    auto windowScene = std::dynamic_pointer_cast<UIWindowScene>(scene);
    if (!windowScene) return;
    window_ = UIWindow::initWithWindowScene(windowScene);
    window_->setRootViewController(std::make_shared<TestBridgeViewController>());
    window_->makeKeyAndVisible();
  }

 private:
  std::shared_ptr<UIWindow> window_;
};
