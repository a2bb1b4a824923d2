#include "platform/PlatformContext.h"

#include <atomic>
#include <stdexcept>

namespace {
std::atomic<PlatformContext*> currentContext{nullptr};
}

PlatformContext::PlatformContext(Clock::Kind clock) : clock_(clock), recorder_(clock_, runLoop_), runLoop_(clock_) {
  PlatformContext* expected = nullptr;
  if (!currentContext.compare_exchange_strong(expected, this))
    throw std::logic_error("a platform context exists already");
}

PlatformContext::~PlatformContext() {
  // Let background work finish before the shared instances it may use go away.
  runLoop_.runUntilIdle();
  runLoop_.discardPending();
  // Newest first. A service still finds the older ones while it goes; one that asks for a service
  // already gone gets a fresh one, which this loop then releases too.
  for (;;) {
    std::shared_ptr<void> released;
    {
      std::lock_guard lock(mutex_);
      if (order_.empty()) break;
      services_.erase(order_.back().first);
      released = std::move(order_.back().second);
      order_.pop_back();
    }
    released.reset();
    runLoop_.discardPending();
  }
  currentContext.store(nullptr);
}

PlatformContext& PlatformContext::current() {
  PlatformContext* c = currentContext.load();
  if (!c) throw std::logic_error("no platform context");
  return *c;
}

bool PlatformContext::exists() { return currentContext.load() != nullptr; }
