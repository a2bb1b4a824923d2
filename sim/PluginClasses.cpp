#include "sim/PluginClasses.h"

void addPluginClasses(RuntimeConfiguration&) {}
