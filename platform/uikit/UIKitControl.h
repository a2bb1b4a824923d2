#pragma once
// Control face of UIKit, for tests and the device host: launch the application, connect scenes,
// make it active, deliver URLs and user activities. Every verb runs on the main thread and calls
// the delegates as UIKit would.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/JSON.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIView.h"

class UIKitControl {
 public:
  // Creates the delegate from its class, makes it the application's delegate and finishes launching;
  // answers what the delegate returned.
  static bool launch(const ClassOf<UIApplicationDelegate>& delegateClass);
  // Connects a new window scene: the delegate gives its configuration, the scene delegate is made from
  // the configuration's class, and it hears of the connection.
  static std::shared_ptr<UIWindowScene> connectWindowScene(const UISceneConnectionOptions& options = {});
  // Connects a scene that is not a window scene (an external display's, say), in the same way.
  // first: the scene goes first in connectedScenes (whose order is the platform's to choose).
  static std::shared_ptr<UIScene> connectOtherScene(bool first = false);
  static void becomeActive();
  static void resignActive();
  static void openURLContexts(const std::shared_ptr<UIScene>& scene, const std::vector<UIOpenURLContext>& contexts);
  static void continueUserActivity(const std::shared_ptr<UIScene>& scene, const NSUserActivity& activity);
  // The device's safe area as a view sees it (the notch, the home indicator).
  static void setSafeAreaInsets(UIView& view, UIEdgeInsets insets) { view.safeAreaInsets_ = insets; }
  // The application delegate's window set (or cleared, with none), as an app's own code could.
  static void setDelegateWindow(std::shared_ptr<UIWindow> window);

  // Which window this is, as transcript lines name it: {"scene": i, "window": j}, i counting the
  // window scenes in connectedScenes order from 0 and j that scene's windows; {"scene": null} for a
  // window attached to no scene; null for no window.
  static json describeWindow(const std::shared_ptr<UIWindow>& window);
  // The index of a window scene among the window scenes of connectedScenes; none when it is not
  // connected.
  static std::optional<std::size_t> windowSceneIndex(const UIWindowScene& scene);
  static std::size_t windowSceneCount();

  // Test hook: sets the delegate without launching.
  static void setDelegateForTesting(std::shared_ptr<UIApplicationDelegate> delegate);
  // Test hook: the order in which connectedScenes lists the scenes.
  static void setSceneOrderForTesting(std::vector<std::shared_ptr<UIScene>> scenes);

 private:
  static void connect(const std::shared_ptr<UIScene>& scene, const UISceneConnectionOptions& options);
};
