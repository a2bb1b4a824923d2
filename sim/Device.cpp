#include "sim/Device.h"

#include "platform/uikit/UIWindow.h"
#include "sim/ActionTable.h"

std::shared_ptr<Bridge> Device::bridge(std::size_t sceneIndex) const {
  std::size_t windowScenes = 0;
  for (const auto& scene : scenes_) {
    auto windowScene = std::dynamic_pointer_cast<UIWindowScene>(scene);
    if (!windowScene) continue;
    if (windowScenes++ != sceneIndex) continue;
    for (const auto& window : windowScene->windows()) {
      if (auto root = std::dynamic_pointer_cast<BridgeViewController>(window->rootViewController())) return root->bridge();
    }
    return nullptr;
  }
  return nullptr;
}

bool Device::autopilot(const std::string& area) const {
  auto it = autopilot_.find(area);
  return it == autopilot_.end() ? autopilotDefault_ : it->second;
}

void Device::setAutopilot(const std::string& area, bool on) {
  if (area == "all") {
    // Sets every area, also one switched on its own before; a later area line overrides it again.
    autopilot_.clear();
    autopilotDefault_ = on;
    return;
  }
  autopilot_[area] = on;
}

void Device::installAutopilots(const ActionTable& table) {
  for (const auto& autopilot : table.autopilots()) {
    autopilotAreas_.insert(autopilot.area);
    autopilot.install(*this);
  }
}

void Device::scheduleAutopilot(const std::string& area, Duration delay, std::function<void()> work) {
  // Checked when the work falls due: a scenario may take over between the start and then.
  context_.mainRunLoop().schedule(context_.clock().now() + delay, [this, area, work = std::move(work)] {
    if (autopilot(area)) work();
  });
}
