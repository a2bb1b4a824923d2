#pragma once
// The runtime's plugin base: identifier, script name and method table, the load hook, events to the
// page's listeners, and the bridge the plugin was registered with (held weakly: the bridge owns the
// plugin).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/JSON.h"
#include "platform/runtime/PluginCall.h"

class Bridge;
class Plugin;

// One entry of a method table: the method's name, its return kind, and how the runtime invokes it.
struct PluginMethod {
  std::string name;
  std::string returnType;  // "promise", "callback" or "none"
  std::function<void(Plugin&, const CallPtr&)> invoke;

  // An entry for a member function of a plugin class: void T::method(CallPtr).
  template <class T>
  static PluginMethod promise(std::string name, void (T::*method)(CallPtr)) {
    return PluginMethod{std::move(name), "promise",
                        [method](Plugin& plugin, const CallPtr& call) { (static_cast<T&>(plugin).*method)(call); }};
  }
};

class Plugin : public std::enable_shared_from_this<Plugin> {
 public:
  Plugin();
  Plugin(const std::shared_ptr<Bridge>& bridge, std::string pluginId, std::string pluginName);
  virtual ~Plugin();

  virtual std::string identifier() const = 0;
  virtual std::string jsName() const = 0;
  virtual const std::vector<PluginMethod>& pluginMethods() const = 0;

  // The load hook, called once the runtime has registered the plugin with its bridge.
  virtual void load() {}

  std::shared_ptr<Bridge> bridge() const { return bridge_.lock(); }

  // Sends the event with its payload to every listener of that name in the page.
  void notifyListeners(const std::string& eventName, const json& data);

 private:
  friend class Bridge;
  std::weak_ptr<Bridge> bridge_;
  std::string pluginId_;
  std::string pluginName_;
};
