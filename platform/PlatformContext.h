#pragma once
// One simulated device: its clock, its main run loop, what it records, and the shared instances of
// the platform (the application, the SDKs, the URL session, ...). Tests create a fresh context
// each; the device host creates one. The context that exists is the current one; there is at most
// one at a time, and it is the only global state of the platform.
//
// Shared instances are services looked up by type: each stand-in keeps its shared state in a class
// of its own and reaches it with PlatformContext::current().service<T>(), made on first use and
// destroyed with the context, newest first. Background work looks one up in its turn (see RunLoop),
// so what it does with the platform's shared state happens in the same order on every run.
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Recorder.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"

class PlatformContext {
 public:
  explicit PlatformContext(Clock::Kind clock = Clock::Kind::Virtual);
  ~PlatformContext();
  PlatformContext(const PlatformContext&) = delete;
  PlatformContext& operator=(const PlatformContext&) = delete;

  static PlatformContext& current();
  static bool exists();

  Clock& clock() { return clock_; }
  RunLoop& mainRunLoop() { return runLoop_; }
  Recorder& recorder() { return recorder_; }

  template <class T>
  T& service() {
    runLoop_.awaitTurn();
    std::lock_guard lock(mutex_);
    auto it = services_.find(typeid(T));
    if (it == services_.end()) {
      auto made = std::make_shared<T>();
      order_.emplace_back(typeid(T), made);
      it = services_.emplace(typeid(T), made.get()).first;
    }
    return *static_cast<T*>(it->second);
  }

 private:
  Clock clock_;
  Recorder recorder_;  // holds the run loop, made just after it, by reference only
  RunLoop runLoop_;
  std::mutex mutex_;
  std::unordered_map<std::type_index, void*> services_;
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> order_;  // creation order
};
