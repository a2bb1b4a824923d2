/*
 * Announces the end of launching on standard output, then serves scene connection: for a
 * connecting session it builds a new configuration that keeps the session's own role and names the
 * delegate class for the scene.
 */
#pragma once
// The host tests' application: says on standard output that it launched, and gives every scene a
// TestSceneDelegate.
#include "platform/foundation/SystemLog.h"
#include "platform/uikit/UIApplication.h"
#include "tests/host/TestSceneDelegate.h"

class TestAppDelegate : public UIApplicationDelegate {
 public:
  static ClassOf<UIApplicationDelegate> cls() { return classNamed<UIApplicationDelegate, TestAppDelegate>("TestAppDelegate"); }

  bool applicationDidFinishLaunchingWithOptions(UIApplication&, const std::map<std::string, std::string>&) override {
    StandardOutput::printLine("launched");
    return true;
  }
  std::shared_ptr<UISceneConfiguration> applicationConfigurationForConnectingSceneSessionOptions(
      UIApplication&, const std::shared_ptr<UISceneSession>& session, const UISceneConnectionOptions&) override {
    auto configuration = std::make_shared<UISceneConfiguration>("Default Configuration", session->role());
    // What goes into the configuration is a class, given by type and by name, not a delegate
    // object made here.
    configuration->delegateClass = classNamed<UISceneDelegate, TestSceneDelegate>("TestSceneDelegate");
    return configuration;
  }
};
