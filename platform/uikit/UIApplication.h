#pragma once
// The shared application: its delegate, the idle timer, and the connected scenes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIScene.h"
#include "platform/uikit/UIWindow.h"

class UIApplication;

class UIApplicationDelegate : public UIResponder {
 public:
  // The delegate's window; a delegate without one answers none.
  virtual std::shared_ptr<UIWindow> window() const { return nullptr; }
  // Sets the delegate's window; a delegate without a window of its own ignores it.
  virtual void setWindow(std::shared_ptr<UIWindow> window) {}

  virtual bool applicationDidFinishLaunchingWithOptions(UIApplication& application, const std::map<std::string, std::string>& launchOptions) { return true; }
  virtual void applicationDidBecomeActive(UIApplication& application) {}
  virtual void applicationWillResignActive(UIApplication& application) {}
  virtual void applicationDidEnterBackground(UIApplication& application) {}
  virtual void applicationWillEnterForeground(UIApplication& application) {}
  virtual void applicationWillTerminate(UIApplication& application) {}
  virtual std::shared_ptr<UISceneConfiguration> applicationConfigurationForConnectingSceneSessionOptions(
      UIApplication& application, const std::shared_ptr<UISceneSession>& session, const UISceneConnectionOptions& options) {
    return std::make_shared<UISceneConfiguration>("Default Configuration", session->role());
  }
};

class UIApplication {
 public:
  static UIApplication& sharedApplication();

  std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_; }

  bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
  // Recorded as an "idleTimerDisabled" line whenever the value changes.
  void setIdleTimerDisabled(bool disabled);

  // The connected scenes, in the set's iteration order.
  std::vector<std::shared_ptr<UIScene>> connectedScenes() const { return scenes_; }

 private:
  friend class UIKitControl;
  std::shared_ptr<UIApplicationDelegate> delegate_;
  bool idleTimerDisabled_ = false;
  std::vector<std::shared_ptr<UIScene>> scenes_;
};

// The application main that the program entry calls: boots the application with the delegate class
// on the simulated device and runs its main loop. Never returns in practice (0 if it does).
int UIApplicationMain(int argc, char** argv, const char* principalClassName, const ClassOf<UIApplicationDelegate>& delegateClass);
