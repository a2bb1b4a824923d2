// runtime.*: the hybrid runtime tearing down a plugin, a bridge or a bridge's web view.
#include <thread>

#include "platform/runtime/RuntimeControl.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"

namespace {

const std::string kSceneField = "scene (integer, optional: the window scene's index, 0 = the first)";
const std::string kThreadField =
    "thread (string, optional: \"main\" (the default) or \"background\", a thread of the runtime's own, which the device waits for)";

std::size_t sceneIndex(const json& line) {
  const auto index = optionalInteger(line, "scene").value_or(0);
  if (index < 0) throw ScenarioError("field \"scene\" must not be negative");
  return static_cast<std::size_t>(index);
}

std::shared_ptr<Bridge> bridgeOf(const Device& device, const json& line) {
  auto bridge = device.bridge(sceneIndex(line));
  if (!bridge) throw ScenarioError("there is no window scene " + std::to_string(sceneIndex(line)) + " with a bridge");
  return bridge;
}

// Runs the teardown on the thread the line names; a background one is waited for before the
// device runs on, so what it released goes there.
template <class Work>
void onThread(const json& line, Work work) {
  const std::string thread = optionalString(line, "thread").value_or("main");
  if (thread == "main") {
    work();
  } else if (thread == "background") {
    std::thread(std::move(work)).join();
  } else {
    throw ScenarioError("field \"thread\" must be \"main\" or \"background\"");
  }
}

}  // namespace

void addRuntimeActions(ActionTable& table) {
  table.add({"runtime.releasePlugin", "plugin (string, optional, default \"AdMob\"), " + kThreadField + ", " + kSceneField,
             "the runtime lets the scene's plugin go (as when its bridge goes away); later calls to it are rejected as not implemented",
             [](Device& device, const json& line) {
               const std::string name = optionalString(line, "plugin").value_or("AdMob");
               auto bridge = bridgeOf(device, line);
               if (!bridge->plugin(name)) throw ScenarioError("the bridge holds no plugin \"" + name + "\"");
               onThread(line, [bridge = std::move(bridge), name]() mutable {
                 RuntimeControl::releasePlugin(*bridge, name);
                 bridge.reset();
               });
             }});
  table.add({"runtime.releaseBridge", kThreadField + ", " + kSceneField,
             "the scene's bridge view controller lets its bridge go, with the plugins it holds; the page's calls then have no bridge to go to",
             [](Device& device, const json& line) {
               bridgeOf(device, line);  // checks there is one
               auto controller = device.page(sceneIndex(line));
               onThread(line, [controller = std::move(controller)]() mutable {
                 RuntimeControl::releaseBridge(*controller);
                 controller.reset();
               });
             }});
  table.add({"runtime.releaseWebView", kSceneField,
             "the scene's bridge lets its web view go (the view stays on screen): the keep-awake check and the ads find no web view",
             [](Device& device, const json& line) { RuntimeControl::releaseWebView(*bridgeOf(device, line)); }});
}
