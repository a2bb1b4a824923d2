#include "sim/Device.h"

#include "platform/uikit/UIWindow.h"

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
  auto all = autopilot_.find("all");
  if (all != autopilot_.end() && !all->second) return false;
  auto it = autopilot_.find(area);
  return it == autopilot_.end() || it->second;
}

void Device::setAutopilot(const std::string& area, bool on) { autopilot_[area] = on; }
