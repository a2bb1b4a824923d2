#include "sim/ActionTable.h"
#include "sim/Device.h"

void addHostActions(ActionTable& table) {
  table.add(DeviceAction{
      "device.autopilot", "area (string: \"all\" or an area with an autopilot), on (boolean)",
      "switches the autopilot of one area, or of every area, on or off; off, the scenario plays the platform's part",
      [](Device& device, const json& line) {
        const std::string area = requiredString(line, "area");
        const bool on = requiredBool(line, "on");
        if (area != "all" && !device.autopilotAreas().count(area)) {
          std::string areas;
          for (const auto& a : device.autopilotAreas()) areas += "\"" + a + "\", ";
          throw ScenarioError("no autopilot for area \"" + area + "\" (" +
                              (areas.empty() ? "no area has one; " : "areas with one: " + areas) + "\"all\" is always taken)");
        }
        device.setAutopilot(area, on);
      }});
  table.add(DeviceAction{"device.platformLines", "on (boolean)",
                         "switches \"platform\" lines on or off: what the system asked of the platform (as --platform-lines does)",
                         [](Device& device, const json& line) { device.context().recorder().setPlatformLines(requiredBool(line, "on")); }});
}
