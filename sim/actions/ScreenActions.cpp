// screen.*: what a person sees on the device's screen.
#include <fstream>

#include "platform/ads/AdsControl.h"
#include "platform/consent/ConsentControl.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"
#include "sim/ScreenPicture.h"

namespace {

// The window of a view controller's view that a full-screen ad or form covers.
bool coveredWindow(const std::shared_ptr<UIViewController>& from, const UIWindow& window) {
  return from && from->isViewLoaded() && from->view()->window().get() == &window;
}

std::vector<ScreenOverlay> overlaysOn(const UIWindow& window) {
  std::vector<ScreenOverlay> out;
  for (const auto& p : AdsControl::presentations())
    if (p.onScreen && coveredWindow(p.from, window)) out.push_back(ScreenOverlay{window.bounds(), p.format + " ad " + p.adUnitId});
  for (const auto& form : ConsentControl::forms())
    if (coveredWindow(form.from, window)) out.push_back(ScreenOverlay{window.bounds(), form.kind + " form"});
  return out;
}

}  // namespace

void addScreenActions(ActionTable& table) {
  table.add(DeviceAction{"screen.picture", "file (string: where the SVG goes), scene (integer, optional: the window scene's index, 0 = the first)",
                         "writes the scene's window as an SVG picture to the file: the web view, the page's scroll containers, banners, "
                         "each native ad's clip and asset views with their texts and colours, full-screen ads and forms on screen",
                         [](Device& device, const json& line) {
                           const std::string file = requiredString(line, "file");
                           const std::int64_t scene = optionalInteger(line, "scene").value_or(0);
                           if (scene < 0) throw ScenarioError("field \"scene\" must not be negative");
                           auto bridge = device.bridge(static_cast<std::size_t>(scene));
                           auto window = bridge && bridge->webView() ? bridge->webView()->window() : nullptr;
                           if (!window) throw ScenarioError("window scene " + std::to_string(scene) + " has no window with a web view");
                           std::ofstream out(file);
                           out << screenPicture(*window, overlaysOn(*window));
                           out.close();
                           if (!out) throw ScenarioError("cannot write the picture to \"" + file + "\"");
                         }});
}
