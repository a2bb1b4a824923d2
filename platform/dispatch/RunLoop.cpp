/*
 * Runs submitted blocks and due timers one at a time on the thread that calls a run method, while
 * background work gets threads of its own. One mutex guards the queues and the background count,
 * and wake_ signals changes to them. Blocks run and threads are joined outside that mutex, because
 * both may need to take it. Queued blocks go before due timers, and a timer fires only when a run
 * method finds its time reached on the clock.
 */
#include "platform/dispatch/RunLoop.h"

#include <optional>

RunLoop::RunLoop(Clock& clock) : clock_(clock), mainThread_(std::this_thread::get_id()) {}

RunLoop::~RunLoop() {
  std::vector<std::thread> threads;
  {
    std::unique_lock lock(mutex_);
    // A finishing thread still locks the mutex and notifies, so the members must outlive it: wait
    // for the count to reach zero, then join outside the lock.
    wake_.wait(lock, [&] { return background_ == 0; });
    threads.swap(threads_);
  }
  for (auto& t : threads) t.join();
}

void RunLoop::submit(Block block) {
  {
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(block));
  }
  wake_.notify_all();
}

RunLoop::TimerId RunLoop::schedule(TimePoint due, Block block) {
  TimerId id;
  {
    std::lock_guard lock(mutex_);
    id = nextTimer_++;
    // Keyed by due time, then id, so timers due together fire in the order scheduled; timerDue_
    // leads cancel from the id back to this key.
    timers_.emplace(std::make_pair(due, id), std::move(block));
    timerDue_.emplace(id, due);
  }
  wake_.notify_all();
  return id;
}

void RunLoop::cancel(TimerId id) {
  std::lock_guard lock(mutex_);
  // A timer that has fired is gone from both maps, so cancelling it late does nothing.
  auto it = timerDue_.find(id);
  if (it == timerDue_.end()) return;
  timers_.erase({it->second, id});
  timerDue_.erase(it);
}

void RunLoop::runInBackground(Block work) {
  std::lock_guard lock(mutex_);
  // Counted before the thread starts, so runUntilIdle cannot see zero while this work is still to
  // run.
  ++background_;
  threads_.emplace_back([this, work = std::move(work)]() mutable {
    work();
    work = nullptr;  // release what the work captured before it counts as finished
    {
      std::lock_guard inner(mutex_);
      --background_;
    }
    wake_.notify_all();
  });
}

void RunLoop::beginBackgroundWork() {
  std::lock_guard lock(mutex_);
  ++background_;
}

void RunLoop::endBackgroundWork() {
  {
    std::lock_guard lock(mutex_);
    --background_;
  }
  wake_.notify_all();
}

bool RunLoop::runOneReady() {
  Block block;
  {
    std::lock_guard lock(mutex_);
    const TimePoint now = clock_.now();
    // A due timer goes before blocks submitted after it fell due is not tracked; blocks first keeps
    // "asynchronous hop" order simple and timers still fire no earlier than due.
    if (!ready_.empty()) {
      block = std::move(ready_.front());
      ready_.pop_front();
    } else if (!timers_.empty() && timers_.begin()->first.first <= now) {
      auto it = timers_.begin();
      block = std::move(it->second);
      timerDue_.erase(it->first.second);
      timers_.erase(it);
    } else {
      return false;
    }
  }
  block();
  return true;
}

std::optional<TimePoint> RunLoop::nextTimerDue() const {
  std::lock_guard lock(mutex_);
  if (timers_.empty()) return std::nullopt;
  return timers_.begin()->first.first;
}

void RunLoop::joinFinishedThreads() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    if (background_ != 0) return;
    threads.swap(threads_);
  }
  for (auto& t : threads) t.join();
}

void RunLoop::runUntilIdle() {
  for (;;) {
    while (runOneReady()) {
    }
    std::unique_lock lock(mutex_);
    // Timers not yet due do not hold the loop here, but background work does, as it may still
    // submit blocks.
    if (background_ == 0 && ready_.empty()) break;
    wake_.wait(lock, [&] { return !ready_.empty() || background_ == 0; });
  }
  joinFinishedThreads();
}

void RunLoop::advanceBy(Duration d) {
  const TimePoint target = clock_.now() + d;
  if (clock_.kind() == Clock::Kind::Virtual) {
    for (;;) {
      // Stops at each due time in turn: from 0 by 10 s with timers at 3 s and 7 s, the clock reads
      // 3, 7, then 10. A timer that the 3 s block sets for 5 s fires too, as the next due time is
      // read afresh.
      runUntilIdle();
      auto due = nextTimerDue();
      if (!due || *due > target) break;
      clock_.setVirtualNow(*due);
    }
    clock_.setVirtualNow(target);
    runUntilIdle();
    return;
  }
  for (;;) {
    while (runOneReady()) {
    }
    std::unique_lock lock(mutex_);
    const TimePoint now = clock_.now();
    if (now >= target) break;
    TimePoint wakeAt = target;
    if (!timers_.empty() && timers_.begin()->first.first < wakeAt) wakeAt = timers_.begin()->first.first;
    wake_.wait_for(lock, wakeAt - now, [&] { return !ready_.empty(); });
  }
  runUntilIdle();
}

void RunLoop::runUntil(const std::function<bool()>& done) {
  for (;;) {
    // Tested before each block, so blocks still queued when it turns true stay queued.
    if (done()) return;
    if (runOneReady()) continue;
    std::unique_lock lock(mutex_);
    // Checked under the lock that submit and schedule take, so no wake-up is missed.
    if (!ready_.empty()) continue;
    if (timers_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const TimePoint due = timers_.begin()->first.first;
    const TimePoint now = clock_.now();
    if (due > now) wake_.wait_for(lock, due - now);
  }
}

std::size_t RunLoop::pendingBlocks() const {
  std::lock_guard lock(mutex_);
  return ready_.size();
}

std::size_t RunLoop::pendingTimers() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

bool RunLoop::backgroundWorkInFlight() const {
  std::lock_guard lock(mutex_);
  return background_ != 0;
}

void RunLoop::discardPending() {
  for (;;) {
    std::deque<Block> ready;
    std::map<std::pair<TimePoint, TimerId>, Block> timers;
    {
      std::lock_guard lock(mutex_);
      // Repeats until a pass finds both empty, since destroying one batch may queue another; none
      // of these blocks run.
      if (ready_.empty() && timers_.empty()) return;
      ready.swap(ready_);
      timers.swap(timers_);
      timerDue_.clear();
    }
    // The blocks are destroyed here, outside the lock: what they held may submit more.
  }
}
