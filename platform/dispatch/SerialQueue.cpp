/*
 * Each block is counted as background work on the main run loop before it is queued, and the count
 * ends only after the worker thread has run and released it.
 */
#include "platform/dispatch/SerialQueue.h"

#include "platform/PlatformContext.h"

SerialQueue::SerialQueue() : worker_([this] { run(); }) {}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void SerialQueue::async(std::function<void()> block) {
  PlatformContext::current().mainRunLoop().beginBackgroundWork();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(block));
  }
  wake_.notify_all();
}

void SerialQueue::run() {
  for (;;) {
    std::function<void()> block;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      // Empty here means stop was asked for: blocks queued earlier still run before the thread
      // ends.
      if (queue_.empty()) return;
      block = std::move(queue_.front());
      queue_.pop_front();
    }
    block();
    block = nullptr;  // what the block held goes before the work counts as done
    PlatformContext::current().mainRunLoop().endBackgroundWork();
  }
}
