/*
 * Builds plugins and passes their events on to the bridge under the plugin's script name.
 */
#include "platform/runtime/Plugin.h"

#include "platform/runtime/Bridge.h"

Plugin::Plugin() = default;
Plugin::Plugin(const std::shared_ptr<Bridge>& bridge, std::string pluginId, std::string pluginName)
    : bridge_(bridge), pluginId_(std::move(pluginId)), pluginName_(std::move(pluginName)) {}
Plugin::~Plugin() = default;

void Plugin::notifyListeners(const std::string& eventName, const json& data) {
  // The strong pointer keeps the bridge alive during the send; once the bridge is gone, the event
  // is dropped.
  if (auto b = bridge()) b->sendEvent(jsName(), eventName, data);
}
