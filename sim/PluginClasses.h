#pragma once
// The plugin classes the runtime creates itself for every bridge: the app's runtime configuration.
#include "platform/runtime/RuntimeConfiguration.h"

void addPluginClasses(RuntimeConfiguration& configuration);
