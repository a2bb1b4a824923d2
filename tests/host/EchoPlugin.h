#pragma once
// A tiny plugin for the host's tests: answers in every way a plugin can (at once, later, twice,
// never), sends events, and writes log and standard-output lines.
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/SystemLog.h"
#include "platform/runtime/Plugin.h"

class EchoPlugin : public Plugin {
 public:
  std::string identifier() const override { return "EchoPlugin"; }
  std::string jsName() const override { return "Echo"; }
  const std::vector<PluginMethod>& pluginMethods() const override {
    static const std::vector<PluginMethod> methods{
        PluginMethod::promise("echo", &EchoPlugin::echo),   PluginMethod::promise("empty", &EchoPlugin::empty),
        PluginMethod::promise("fail", &EchoPlugin::fail),   PluginMethod::promise("later", &EchoPlugin::later),
        PluginMethod::promise("never", &EchoPlugin::never), PluginMethod::promise("twice", &EchoPlugin::twice),
        PluginMethod::promise("ping", &EchoPlugin::ping),   PluginMethod::promise("print", &EchoPlugin::print),
    };
    return methods;
  }

  // Resolves with its options.
  void echo(CallPtr call) { call->resolve(call->options()); }
  void empty(CallPtr call) { call->resolve(); }
  void fail(CallPtr call) { call->reject("it failed", call->getString("code")); }
  // Resolves {"after": seconds} once "seconds" of device time have passed.
  void later(CallPtr call) {
    const double s = call->getDouble("seconds").value_or(1);
    DispatchQueue::main().asyncAfter(seconds(s), [call, s] { call->resolve(json{{"after", s}}); });
  }
  // Keeps the call and never answers it.
  void never(CallPtr call) { held_.push_back(call); }
  std::size_t heldCalls() const { return held_.size(); }
  void twice(CallPtr call) {
    call->resolve();
    call->resolve();
  }
  // Sends "pinged" with its options on the main queue, then resolves.
  void ping(CallPtr call) {
    DispatchQueue::main().async([self = std::static_pointer_cast<EchoPlugin>(shared_from_this()), call] {
      self->notifyListeners("pinged", call->options());
      call->resolve();
    });
  }
  // Writes "text" to the system log and to standard output.
  void print(CallPtr call) {
    const std::string text = call->getString("text").value_or("");
    SystemLog::write("log: " + text);
    StandardOutput::printLine(text);
    call->resolve();
  }

 private:
  std::vector<CallPtr> held_;
};
