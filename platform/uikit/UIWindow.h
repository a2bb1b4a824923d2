#pragma once
// A window: the root of a view tree, shown in a window scene (or in none, for a window made with the
// plain initialiser), with a root view controller and a key state.
#include <memory>

#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"

class UIWindowScene;

class UIWindow : public UIView {
 public:
  UIWindow();  // attached to no scene
  static std::shared_ptr<UIWindow> initWithWindowScene(const std::shared_ptr<UIWindowScene>& scene);

  std::shared_ptr<UIWindow> window() const override;
  std::shared_ptr<UIWindowScene> windowScene() const { return scene_.lock(); }
  // Moves the window to another window scene, or to none: it leaves its old scene's windows, and
  // stops being that scene's key window.
  void setWindowScene(const std::shared_ptr<UIWindowScene>& scene);

  std::shared_ptr<UIViewController> rootViewController() const { return root_; }
  void setRootViewController(std::shared_ptr<UIViewController> controller);

  // Makes this window its scene's key window and shows it: the root view controller's view is loaded
  // and placed in the window.
  void makeKeyAndVisible();
  bool isKeyWindow() const;

 private:
  std::weak_ptr<UIWindowScene> scene_;
  std::shared_ptr<UIViewController> root_;
};
