#pragma once
// A serial queue of the platform's own: one worker thread that runs its blocks one after another,
// in the order they were submitted. A block waiting or running counts as background work of the
// device, so the run loop's control face waits for it. Made and destroyed with the context.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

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
  std::deque<std::function<void()>> queue_;
  bool stop_ = false;
  std::thread worker_;
};
