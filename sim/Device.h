#pragma once
// The simulated device the app runs on: the platform context, the scenes the host connected, and
// the host's own settings (the autopilot that plays the platform's part when a scenario does not).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformContext.h"
#include "platform/runtime/BridgeViewController.h"
#include "platform/uikit/UIScene.h"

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
  // lines switch it off per area ("ads", "apple", ...) or as a whole ("all").
  bool autopilot(const std::string& area) const;
  void setAutopilot(const std::string& area, bool on);

 private:
  PlatformContext& context_;
  std::vector<std::shared_ptr<UIScene>> scenes_;
  std::map<std::string, bool> autopilot_;
};
