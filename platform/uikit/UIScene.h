#pragma once
// Scenes, their sessions and configurations, and the delegates UIKit hands them to.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Class.h"
#include "platform/uikit/UIView.h"

class UIScene;
class UIWindow;
class UISceneSession;

inline const std::string UIWindowSceneSessionRoleApplication = "UIWindowSceneSessionRoleApplication";

// What reaches a scene from outside: URLs to open and user activities to continue.
struct UIOpenURLContext {
  std::string url;
};
struct NSUserActivity {
  std::string activityType;
};
struct UISceneConnectionOptions {
  std::vector<UIOpenURLContext> urlContexts;
  std::vector<NSUserActivity> userActivities;
};

class UISceneDelegate : public UIResponder {
 public:
  virtual void sceneWillConnectToSessionOptions(const std::shared_ptr<UIScene>& scene,
                                                const std::shared_ptr<UISceneSession>& session,
                                                const UISceneConnectionOptions& options) {}
  virtual void sceneOpenURLContexts(const std::shared_ptr<UIScene>& scene, const std::vector<UIOpenURLContext>& contexts) {}
  virtual void sceneContinueUserActivity(const std::shared_ptr<UIScene>& scene, const NSUserActivity& activity) {}
};

class UISceneConfiguration {
 public:
  UISceneConfiguration(std::string name, std::string sessionRole) : name(std::move(name)), role(std::move(sessionRole)) {}
  std::string name;
  std::string role;
  std::optional<ClassOf<UISceneDelegate>> delegateClass;
};

class UISceneSession {
 public:
  explicit UISceneSession(std::string role) : role_(std::move(role)) {}
  const std::string& role() const { return role_; }
  std::shared_ptr<UISceneConfiguration> configuration;

 private:
  std::string role_;
};

class UIScene : public UIResponder, public std::enable_shared_from_this<UIScene> {
 public:
  explicit UIScene(std::shared_ptr<UISceneSession> session) : session_(std::move(session)) {}
  const std::shared_ptr<UISceneSession>& session() const { return session_; }
  // The scene holds its delegate strongly, as UIKit keeps it alive for the scene's life.
  std::shared_ptr<UISceneDelegate> delegate;

 private:
  std::shared_ptr<UISceneSession> session_;
};

class UIWindowScene : public UIScene {
 public:
  using UIScene::UIScene;
  // The bounds of the scene's screen, in points: the frame of every window made for the scene.
  CGRect screenBounds() const { return screenBounds_; }
  void setScreenBounds(CGRect bounds) { screenBounds_ = bounds; }
  // The scene's windows, in the order they were made; a window leaves the list when it is released.
  std::vector<std::shared_ptr<UIWindow>> windows() const;
  std::shared_ptr<UIWindow> keyWindow() const;

 private:
  friend class UIWindow;
  void addWindow(const std::shared_ptr<UIWindow>& window) { windows_.push_back(window); }
  void removeWindow(const UIWindow& window);
  void makeKey(const std::shared_ptr<UIWindow>& window) { key_ = window; }
  std::weak_ptr<UIWindow> key_;
  CGRect screenBounds_ = CGRectMake(0, 0, 390, 844);
  std::vector<std::weak_ptr<UIWindow>> windows_;
};
