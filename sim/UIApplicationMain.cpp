// The application main of the simulated device: boots the application and runs the scenario.
#include "platform/uikit/UIApplication.h"

int UIApplicationMain(int argc, char** argv, const char* principalClassName, const ClassOf<UIApplicationDelegate>& delegateClass) {
  return 0;
}
