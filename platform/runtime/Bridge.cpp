/*
 * Keeps plugins by script name and routes page calls to their methods. The mutex guards only the
 * map and the order list; plugin code such as load and method handlers runs outside it, so a
 * plugin may call back into the bridge.
 */
#include "platform/runtime/Bridge.h"

#include <algorithm>

#include "platform/PlatformContext.h"

bool Bridge::registerPluginInstance(const std::shared_ptr<Plugin>& plugin) {
  if (!plugin) return false;
  const std::string name = plugin->jsName();
  {
    std::lock_guard lock(mutex_);
    // A replacement takes over the earlier plugin's place in the order, and the name is listed
    // only once.
    if (!plugins_.count(name)) order_.push_back(name);
    plugins_[name] = plugin;
  }
  // The plugin gets a weak reference, since the bridge already owns the plugin and a strong one
  // would form a cycle. These fields are set before load so that the hook can use them.
  plugin->bridge_ = weak_from_this();
  plugin->pluginId_ = plugin->identifier();
  plugin->pluginName_ = name;
  plugin->load();
  return true;
}

std::shared_ptr<Plugin> Bridge::plugin(const std::string& jsName) const {
  std::lock_guard lock(mutex_);
  auto it = plugins_.find(jsName);
  return it == plugins_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Plugin>> Bridge::plugins() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<Plugin>> out;
  for (const auto& name : order_) out.push_back(plugins_.at(name));
  return out;
}

void Bridge::removePlugin(const std::string& jsName) {
  std::shared_ptr<Plugin> released;
  {
    std::lock_guard lock(mutex_);
    auto it = plugins_.find(jsName);
    if (it == plugins_.end()) return;
    // Moving the pointer out delays a possible destruction until the mutex is free, so a
    // destructor that calls the bridge cannot deadlock.
    released = std::move(it->second);
    plugins_.erase(it);
    order_.erase(std::remove(order_.begin(), order_.end(), jsName), order_.end());
  }
  // released goes here, on the calling thread, outside the lock.
}

void Bridge::invoke(const std::string& pluginName, const std::string& methodName, const CallPtr& call) {
  // This shared pointer keeps the plugin alive during the call even if another thread removes it.
  auto target = plugin(pluginName);
  if (!target) {
    call->reject("\"" + pluginName + "\" plugin is not implemented", "UNIMPLEMENTED");
    return;
  }
  for (const auto& method : target->pluginMethods()) {
    if (method.name == methodName) {
      method.invoke(*target, call);
      return;
    }
  }
  call->reject("\"" + pluginName + "." + methodName + "()\" is not implemented", "UNIMPLEMENTED");
}

void Bridge::sendEvent(const std::string& pluginName, const std::string& eventName, const json& data) {
  PlatformContext::current().recorder().record("event", json{{"event", pluginName + "." + eventName}, {"data", data}});
}
