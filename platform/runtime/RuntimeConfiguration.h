#pragma once
// What the runtime is configured with (the app's runtime configuration, not part of the system):
// the plugin classes it creates itself for every bridge.
#include <vector>

#include "platform/foundation/Class.h"
#include "platform/runtime/Plugin.h"

struct RuntimeConfiguration {
  std::vector<ClassOf<Plugin>> pluginClasses;
};
