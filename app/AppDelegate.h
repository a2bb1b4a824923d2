#pragma once
// The application delegate: finishes launch (idle timer, keep-awake timer, audio session), gives every
// connecting scene its configuration, and runs the keep-awake check that lets the page decide whether
// the display may sleep.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/JSON.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSTimer.h"
#include "platform/uikit/UIApplication.h"

class AppDelegate : public UIApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
 public:
  std::shared_ptr<UIWindow> window() const override { return window_; }
  void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }

  bool applicationDidFinishLaunchingWithOptions(UIApplication& application,
                                                const std::map<std::string, std::string>& launchOptions) override;
  void applicationDidBecomeActive(UIApplication& application) override;
  void applicationWillResignActive(UIApplication& application) override {}
  void applicationDidEnterBackground(UIApplication& application) override {}
  void applicationWillEnterForeground(UIApplication& application) override {}
  void applicationWillTerminate(UIApplication& application) override {}
  std::shared_ptr<UISceneConfiguration> applicationConfigurationForConnectingSceneSessionOptions(
      UIApplication& application, const std::shared_ptr<UISceneSession>& session, const UISceneConnectionOptions& options) override;

  // The keep-awake check: asks the page in the host window whether the display may sleep.
  void refreshKeepAwake();
  // The page's answer: only the string "0" lets the display sleep.
  static void applyKeepAwakeResult(const std::optional<json>& result, const ErrorPtr& error);

 private:
  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<NSTimer> keepAwakeTimer_;
};
