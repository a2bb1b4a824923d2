/*
 * Appends AdMobPlugin to the plugin classes in the runtime configuration.
 */
#include "sim/PluginClasses.h"

#include "AdMobPlugin/AdMobPlugin.h"

void addPluginClasses(RuntimeConfiguration& configuration) {
  configuration.pluginClasses.push_back(classNamed<Plugin, AdMobPlugin>("AdMobPlugin"));
}
