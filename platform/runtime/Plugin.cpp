#include "platform/runtime/Plugin.h"

#include "platform/runtime/Bridge.h"

#include "platform/PlatformContext.h"
#include "platform/dispatch/DispatchQueue.h"

Plugin::Plugin() = default;
Plugin::Plugin(const std::shared_ptr<Bridge>& bridge, std::string pluginId, std::string pluginName)
    : bridge_(bridge), pluginId_(std::move(pluginId)), pluginName_(std::move(pluginName)) {}
// The runtime sees a plugin it registered go, and on which thread.
Plugin::~Plugin() {
  if (pluginName_.empty() || !PlatformContext::exists()) return;
  PlatformContext::current().recorder().recordPlatform("runtime.pluginReleased",
                                                       json{{"plugin", pluginName_}, {"mainThread", NSThread::isMainThread()}});
}

void Plugin::notifyListeners(const std::string& eventName, const json& data) {
  // The strong pointer keeps the bridge alive during the send; once the bridge is gone, the event
  // is dropped.
  if (auto b = bridge()) b->sendEvent(jsName(), eventName, data);
}
