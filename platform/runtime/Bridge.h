#pragma once
// The runtime's bridge: it owns the web view and the plugin registry, and carries page calls to
// plugin methods and plugin events to the page.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/JSON.h"
#include "platform/runtime/Plugin.h"
#include "platform/webkit/WKWebView.h"

class Bridge : public std::enable_shared_from_this<Bridge> {
 public:
  explicit Bridge(std::shared_ptr<WKWebView> webView) : webView_(std::move(webView)) {}

  std::shared_ptr<WKWebView> webView() const {
    std::lock_guard lock(mutex_);
    return webView_;
  }

  // Registers the instance under its script name (a later one with the same name replaces it), gives
  // it this bridge and calls its load hook. Answers whether it was registered.
  bool registerPluginInstance(const std::shared_ptr<Plugin>& plugin);
  std::shared_ptr<Plugin> plugin(const std::string& jsName) const;
  std::vector<std::shared_ptr<Plugin>> plugins() const;
  // Releases a registered plugin (the runtime tearing it down).
  void removePlugin(const std::string& jsName);

  // Invokes a page call on the current thread: finds the plugin by script name and the method in its
  // table, and calls it. An unknown plugin or method rejects the call.
  void invoke(const std::string& pluginName, const std::string& methodName, const CallPtr& call);

  // Records the event as the page's listeners receive it.
  void sendEvent(const std::string& pluginName, const std::string& eventName, const json& data);

 private:
  friend class RuntimeControl;
  std::shared_ptr<WKWebView> webView_;
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Plugin>> plugins_;
  std::vector<std::string> order_;
};
