#include "sim/Device.h"

#include "platform/uikit/UIWindow.h"
#include "sim/ActionTable.h"

namespace {

std::shared_ptr<BridgeViewController> pageIn(const UIWindowScene& scene) {
  for (const auto& window : scene.windows())
    if (auto root = std::dynamic_pointer_cast<BridgeViewController>(window->rootViewController())) return root;
  return nullptr;
}

}  // namespace

void Device::addScene(const std::shared_ptr<UIScene>& scene) {
  scenes_.push_back(scene);
  if (auto windowScene = std::dynamic_pointer_cast<UIWindowScene>(scene)) pages_[scene.get()] = pageIn(*windowScene);
}

std::shared_ptr<UIWindowScene> Device::windowScene(std::size_t sceneIndex) const {
  std::size_t windowScenes = 0;
  for (const auto& scene : scenes_) {
    auto windowScene = std::dynamic_pointer_cast<UIWindowScene>(scene);
    if (windowScene && windowScenes++ == sceneIndex) return windowScene;
  }
  return nullptr;
}

std::shared_ptr<BridgeViewController> Device::page(std::size_t sceneIndex) const {
  auto scene = windowScene(sceneIndex);
  if (!scene) return nullptr;
  if (auto page = pageIn(*scene)) return page;
  auto found = pages_.find(scene.get());
  return found != pages_.end() ? found->second.lock() : nullptr;
}

std::shared_ptr<Bridge> Device::bridge(std::size_t sceneIndex) const {
  auto controller = page(sceneIndex);
  return controller ? controller->bridge() : nullptr;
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
