#include "platform/PlatformContext.h"

#include <atomic>
#include <stdexcept>

namespace {
std::atomic<PlatformContext*> currentContext{nullptr};
}

PlatformContext::PlatformContext(Clock::Kind clock) : clock_(clock), recorder_(clock_), runLoop_(clock_) {
  PlatformContext* expected = nullptr;
  if (!currentContext.compare_exchange_strong(expected, this))
    throw std::logic_error("a platform context exists already");
}

PlatformContext::~PlatformContext() {
  // Let background work finish before the shared instances it may use go away.
  runLoop_.runUntilIdle();
  runLoop_.discardPending();
  std::vector<std::shared_ptr<void>> order;
  {
    std::lock_guard lock(mutex_);
    order.swap(order_);
    services_.clear();
  }
  while (!order.empty()) order.pop_back();
  currentContext.store(nullptr);
}

PlatformContext& PlatformContext::current() {
  PlatformContext* c = currentContext.load();
  if (!c) throw std::logic_error("no platform context");
  return *c;
}

bool PlatformContext::exists() { return currentContext.load() != nullptr; }
