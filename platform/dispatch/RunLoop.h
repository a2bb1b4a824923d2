#pragma once
// The main run loop and its main queue.
//
// Guarantees: submitting never runs a block inline, also from the main thread; blocks run on the
// main thread in the order they were submitted; a timer never fires before its due time, and timers
// due at the same time fire in the order they were scheduled. Submission is thread-safe.
//
// Background work (work on real threads of the platform) is counted, so the control face can run
// until the device is idle: no block ready, no timer due, no background work in flight. Its order
// with the main queue is fixed, whatever the threads' timing:
// - Before the main queue takes its next block or timer, every piece of background work in flight
//   runs to its end. The main queue never runs beside background work.
// - A piece of background work runs beside the main thread only until it first reaches the device:
//   submits a block, schedules or cancels a timer, starts more background work, writes a record, or
//   looks up a shared instance of the platform. From there on it waits for its turn: the main
//   thread waiting in this loop for background work, and every piece started before it ended.
// So pieces reach the device one at a time, in the order they were started (a piece started by
// another comes after every piece already in flight), and what they submit and record comes out in
// that order. Nothing may wait on the main queue from background work, nor on background work from
// the main thread other than through this loop's verbs.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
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

  using WorkId = std::uint64_t;

  // Work on a real thread of the platform (one of a pool); counted until it returns.
  void runInBackground(Block work);
  // Work that a thread of the platform's own (not one made by runInBackground) will run: counted
  // and placed in the order from here; the thread then runs it with runAsBackgroundWork.
  WorkId beginBackgroundWork();
  // Runs the work on the calling thread as that piece of background work, then ends it.
  void runAsBackgroundWork(WorkId id, Block work);
  // On a thread running background work: waits until it is that work's turn to reach the device.
  // Elsewhere (the main thread, threads of no background work) it returns at once.
  void awaitTurn();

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
  // Runs no block: lets the background work in flight run to its end.
  void waitForBackgroundWork();
  // Drops every block and timer not yet run (the context's teardown), also ones dropped blocks add.
  void discardPending();
  std::size_t pendingBlocks() const;
  std::size_t pendingTimers() const;
  bool backgroundWorkInFlight() const;

 private:
  bool runOneReady();          // one ready block or one due timer; false when none
  void waitForBackground(std::unique_lock<std::mutex>& lock);
  std::optional<TimePoint> nextTimerDue() const;
  void runWorker();  // a thread of the pool: runs the work handed to it, one piece after another

  Clock& clock_;
  std::thread::id mainThread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Block> ready_;
  std::map<std::pair<TimePoint, TimerId>, Block> timers_;
  std::map<TimerId, TimePoint> timerDue_;
  TimerId nextTimer_ = 1;
  std::set<WorkId> inFlight_;  // background work not yet ended, oldest first
  WorkId nextWork_ = 1;
  bool mainWaits_ = false;     // the main thread waits in this loop for background work
  // The threads that run background work, kept for the loop's life: a worker that ends a piece
  // waits for the next, so a device that loads often does not start a thread for every load.
  std::condition_variable jobReady_;
  std::deque<std::pair<WorkId, Block>> jobs_;  // work handed over, not yet taken by a worker
  std::size_t idleWorkers_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};
