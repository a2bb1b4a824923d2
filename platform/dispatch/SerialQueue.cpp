#include "platform/dispatch/SerialQueue.h"

#include "platform/PlatformContext.h"

SerialQueue::SerialQueue() : worker_([this] { run(); }) {}

SerialQueue::~SerialQueue() {
  // Blocks still queued may wait for their turn, which comes only while the main thread waits for
  // background work.
  auto& loop = PlatformContext::current().mainRunLoop();
  if (loop.isMainThread()) loop.waitForBackgroundWork();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void SerialQueue::async(std::function<void()> block) {
  auto& loop = PlatformContext::current().mainRunLoop();
  // Waiting for the turn before taking the queue's lock keeps the worker free to run what is
  // queued ahead. Under the lock, the order of the blocks is the order of their work.
  loop.awaitTurn();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({loop.beginBackgroundWork(), std::move(block)});
  }
  wake_.notify_all();
}

void SerialQueue::run() {
  for (;;) {
    Entry entry;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;
      entry = std::move(queue_.front());
      queue_.pop_front();
    }
    PlatformContext::current().mainRunLoop().runAsBackgroundWork(entry.work, std::move(entry.block));
  }
}
