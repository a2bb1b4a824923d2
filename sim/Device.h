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
  // Adds a scene the host connected and remembers the bridge view controller at its window's root.
  void addScene(const std::shared_ptr<UIScene>& scene);
  // The N-th window scene the host connected; none when there is none.
  std::shared_ptr<UIWindowScene> windowScene(std::size_t sceneIndex) const;
  // The bridge of the N-th window scene's page: the bridge view controller at the root of one of
  // its windows, or the one found there when the scene connected (also once it has left its window,
  // while it lives). Where page calls and page actions go unless a line names another scene.
  std::shared_ptr<Bridge> bridge(std::size_t sceneIndex = 0) const;
  // The bridge view controller of the N-th window scene's page, found as for bridge().
  std::shared_ptr<BridgeViewController> page(std::size_t sceneIndex) const;
  // The device keeps the object alive as long as it runs (a window it made, a root view controller
  // taken out of its window).
  void keep(std::shared_ptr<void> object) { kept_.push_back(std::move(object)); }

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
  std::map<const UIScene*, std::weak_ptr<BridgeViewController>> pages_;  // found when the scene connected
  std::vector<std::shared_ptr<void>> kept_;
  std::map<std::string, bool> autopilot_;  // areas switched on their own
  bool autopilotDefault_ = true;            // every other area: the last "all" line, on at first
  std::set<std::string> autopilotAreas_;
  std::map<std::string, ScrollContainer> scrollContainers_;
  NativeAdScreen nativeAdScreen_;
};
