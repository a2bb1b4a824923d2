#pragma once
// A bare plugin for the benchmarks: its one method takes the same road as a cheap method of the
// ads plugin (the runtime's calling thread, a hop to the main queue, the answer) and does nothing
// else, so the difference between the two is the system's own work.
#include "platform/dispatch/DispatchQueue.h"
#include "platform/runtime/Plugin.h"

class MainQueueEchoPlugin : public Plugin {
 public:
  std::string identifier() const override { return "Echo"; }
  std::string jsName() const override { return "Echo"; }
  const std::vector<PluginMethod>& pluginMethods() const override {
    static const std::vector<PluginMethod> methods{PluginMethod::promise("echo", &MainQueueEchoPlugin::echo)};
    return methods;
  }

  // Resolves with its options from the main queue.
  void echo(CallPtr call) {
    DispatchQueue::main().async([call] { call->resolve(call->options()); });
  }
};
