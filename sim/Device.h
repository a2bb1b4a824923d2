#pragma once
// The simulated device the app runs on: the platform context, the scenes the host connected, and
// the host's own settings (the autopilot that plays the platform's part when a scenario does not).
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/PlatformContext.h"
#include "platform/runtime/BridgeViewController.h"
#include "platform/uikit/UIScene.h"
#include "platform/uikit/UIScrollView.h"
#include "sim/NativeAdScreen.h"

class ActionTable;

class Device {
 public:
  explicit Device(PlatformContext& context) : context_(context) {}

  PlatformContext& context() { return context_; }

  // Window scenes the host connected, first the one it boots with.
  std::vector<std::shared_ptr<UIScene>>& scenes() { return scenes_; }
  // The bridge of the first connected window scene's key window's root, if it is a bridge view
  // controller: where page calls and page actions go unless a line names another scene.
  std::shared_ptr<Bridge> bridge(std::size_t sceneIndex = 0) const;

  // The autopilot answers what the platform would (a load succeeds a moment later, ...). Scenario
  // lines switch it off per area ("ads", "apple", ...) or as a whole ("all"). Every area's autopilot
  // starts on.
  bool autopilot(const std::string& area) const;
  void setAutopilot(const std::string& area, bool on);
  // Installs every area's autopilot of the table (the host does, once, before launch).
  void installAutopilots(const ActionTable& table);
  // Areas with an autopilot installed, sorted.
  const std::set<std::string>& autopilotAreas() const { return autopilotAreas_; }
  // How an autopilot plays its part a moment after something starts: the work runs on the main
  // queue after the delay, unless the area's autopilot is off by then. Callable from any thread.
  // The device must outlive the run loop's last turn (the host drops pending work before it goes).
  void scheduleAutopilot(const std::string& area, Duration delay, std::function<void()> work);

  // The page's scroll containers that scenario lines added, by the name a line gave each. The device
  // keeps them as the page's content does, also while one is out of the web view's hierarchy.
  struct ScrollContainer {
    std::shared_ptr<UIScrollView> view;
    std::weak_ptr<UIView> parent;  // where it was added, and goes back to
  };
  std::map<std::string, ScrollContainer>& scrollContainers() { return scrollContainers_; }

  // What the transcript has said of the native ads on screen.
  NativeAdScreen& nativeAdScreen() { return nativeAdScreen_; }

 private:
  PlatformContext& context_;
  std::vector<std::shared_ptr<UIScene>> scenes_;
  std::map<std::string, bool> autopilot_;  // areas switched on their own
  bool autopilotDefault_ = true;            // every other area: the last "all" line, on at first
  std::set<std::string> autopilotAreas_;
  std::map<std::string, ScrollContainer> scrollContainers_;
  NativeAdScreen nativeAdScreen_;
};
