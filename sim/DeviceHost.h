#pragma once
// The device host: the app binary's command line, the boot of the app on a simulated device, and
// the run of a scenario into a transcript.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/uikit/UIApplication.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"

class DeviceHost {
 public:
  // The whole program after its name: answers the exit status, which is non-zero only when the
  // command line is wrong (2) or a file can't be opened (1). inputIsTerminal: standard input is a
  // person typing, which makes the real clock the default for it.
  static int main(const std::vector<std::string>& args, const ClassOf<UIApplicationDelegate>& delegateClass,
                  std::istream& standardInput, bool inputIsTerminal, std::ostream& standardOutput,
                  std::ostream& standardError);

  // Installs the autopilots, launches the app, connects one window scene (the device's first),
  // makes the application active and runs until idle: prepare, then launch.
  static void boot(Device& device, const ActionTable& actions, const ClassOf<UIApplicationDelegate>& delegateClass);
  // What the device has before the app starts: the runtime's plugin classes and the autopilots.
  static void prepare(Device& device, const ActionTable& actions);
  static void launch(Device& device, const ClassOf<UIApplicationDelegate>& delegateClass);
  // The device's end, after the end line (with the transcript closed, so none of it shows): the
  // user closes every app-open ad still asked to present, as a show under way keeps its ad's manager
  // alive until the ad leaves the screen; then what is still scheduled is dropped, never run. What
  // the app holds after that is what nothing would ever let go, which the leak checker reports.
  static void tearDown(Device& device);

  // The text of --help: options, line kinds, every device action and autopilot of the table.
  static std::string help(const ActionTable& actions);
};
