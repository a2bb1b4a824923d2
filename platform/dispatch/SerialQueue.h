#pragma once
// A serial queue of the platform's own: one worker thread that runs its blocks one after another,
// in the order they were submitted. A block waiting or running counts as background work of the
// device, placed in the run loop's order of background work when it is submitted, so the run
// loop's control face waits for it and its turn comes in that order. Made and destroyed with the
// context.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/dispatch/RunLoop.h"

class SerialQueue {
 public:
  SerialQueue();
  ~SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  void async(std::function<void()> block);
  bool isCurrent() const { return std::this_thread::get_id() == worker_.get_id(); }

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  struct Entry {
    RunLoop::WorkId work = 0;
    std::function<void()> block;
  };
  std::deque<Entry> queue_;
  bool stop_ = false;
  std::thread worker_;
};
