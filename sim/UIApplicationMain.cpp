// The application main of the simulated device: boots the application and runs the scenario.
#include <unistd.h>

#include <iostream>

#include "platform/uikit/UIApplication.h"
#include "sim/DeviceHost.h"
#include "sim/FreedMemory.h"

int UIApplicationMain(int argc, char** argv, const char* principalClassName, const ClassOf<UIApplicationDelegate>& delegateClass) {
  shareOneHeap();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return DeviceHost::main(args, delegateClass, std::cin, isatty(STDIN_FILENO) == 1, std::cout, std::cerr);
}
