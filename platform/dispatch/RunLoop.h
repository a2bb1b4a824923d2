#pragma once
// The main run loop and its main queue.
//
// Guarantees: submitting never runs a block inline, also from the main thread; blocks run on the
// main thread in the order they were submitted; a timer never fires before its due time, and timers
// due at the same time fire in the order they were scheduled. Submission is thread-safe.
// Background work (real threads of the platform) is counted, so the control face can run until
// the device is idle: no block ready, no timer due, no background work in flight.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/dispatch/Clock.h"

class RunLoop {
 public:
  using Block = std::function<void()>;
  using TimerId = std::uint64_t;

  explicit RunLoop(Clock& clock);
  ~RunLoop();

  Clock& clock() { return clock_; }

  // The thread that runs this loop is the main thread: the one that created it.
  bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

  void submit(Block block);
  TimerId schedule(TimePoint due, Block block);
  void cancel(TimerId id);

  // Work on a real thread of the platform; counted until it returns.
  void runInBackground(Block work);
  // Counts work that a thread of the platform's own (not one made by runInBackground) has in hand.
  void beginBackgroundWork();
  void endBackgroundWork();

  // Control verbs (tests and the device host; main thread only).
  // Runs every ready block and every due timer, waiting for background work in flight, until
  // nothing is left. No virtual time passes.
  void runUntilIdle();
  // Virtual clock: moves time forward to each due timer in turn, running what falls due in
  // order, then to now + d. Real clock: runs until the wall has moved d on.
  void advanceBy(Duration d);
  // Runs ready blocks and due timers as they come, sleeping in between, until `done` answers true
  // (asked before each block and after each wake-up). For a host that hands outside input to the
  // main queue while time goes on (the real clock's interactive session).
  void runUntil(const std::function<bool()>& done);
  // Drops every block and timer not yet run (the context's teardown), also ones dropped blocks add.
  void discardPending();
  std::size_t pendingBlocks() const;
  std::size_t pendingTimers() const;
  bool backgroundWorkInFlight() const;

 private:
  bool runOneReady();          // one ready block or one due timer; false when none
  std::optional<TimePoint> nextTimerDue() const;
  void joinFinishedThreads();

  Clock& clock_;
  std::thread::id mainThread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Block> ready_;
  std::map<std::pair<TimePoint, TimerId>, Block> timers_;
  std::map<TimerId, TimePoint> timerDue_;
  TimerId nextTimer_ = 1;
  int background_ = 0;
  std::vector<std::thread> threads_;
};
