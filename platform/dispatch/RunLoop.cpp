#include "platform/dispatch/RunLoop.h"

#include <optional>

namespace {
// The background work the calling thread is running (0: none).
thread_local RunLoop::WorkId currentWork = 0;
}  // namespace

RunLoop::RunLoop(Clock& clock) : clock_(clock), mainThread_(std::this_thread::get_id()) {}

RunLoop::~RunLoop() {
  std::vector<std::thread> workers;
  {
    std::unique_lock lock(mutex_);
    waitForBackground(lock);
    stopping_ = true;
    workers.swap(workers_);
  }
  jobReady_.notify_all();
  for (auto& t : workers) t.join();
}

void RunLoop::submit(Block block) {
  awaitTurn();
  {
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(block));
  }
  wake_.notify_all();
}

RunLoop::TimerId RunLoop::schedule(TimePoint due, Block block) {
  awaitTurn();
  TimerId id;
  {
    std::lock_guard lock(mutex_);
    id = nextTimer_++;
    timers_.emplace(std::make_pair(due, id), std::move(block));
    timerDue_.emplace(id, due);
  }
  wake_.notify_all();
  return id;
}

void RunLoop::cancel(TimerId id) {
  awaitTurn();
  std::lock_guard lock(mutex_);
  auto it = timerDue_.find(id);
  if (it == timerDue_.end()) return;
  timers_.erase({it->second, id});
  timerDue_.erase(it);
}

void RunLoop::runInBackground(Block work) {
  const WorkId id = beginBackgroundWork();
  std::lock_guard lock(mutex_);
  jobs_.emplace_back(id, std::move(work));
  // A worker waiting for work takes it; when every worker is busy, one more starts.
  if (jobs_.size() <= idleWorkers_)
    jobReady_.notify_one();
  else
    workers_.emplace_back([this] { runWorker(); });
}

void RunLoop::runWorker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idleWorkers_;
    jobReady_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    --idleWorkers_;
    if (jobs_.empty()) return;
    auto [id, work] = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    runAsBackgroundWork(id, std::move(work));
    lock.lock();
  }
}

RunLoop::WorkId RunLoop::beginBackgroundWork() {
  // Started from background work, it takes its place only in that work's turn, so its place is
  // the same on every run.
  awaitTurn();
  WorkId id;
  {
    std::lock_guard lock(mutex_);
    id = nextWork_++;
    inFlight_.insert(id);
  }
  wake_.notify_all();  // a main thread waiting for a timer or for input comes to let it run
  return id;
}

void RunLoop::runAsBackgroundWork(WorkId id, Block work) {
  currentWork = id;
  work();
  work = nullptr;  // what the work captured goes as part of it, before it counts as finished
  currentWork = 0;
  {
    std::lock_guard lock(mutex_);
    inFlight_.erase(id);
  }
  wake_.notify_all();
}

void RunLoop::awaitTurn() {
  const WorkId id = currentWork;
  if (id == 0) return;
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [&] { return mainWaits_ && *inFlight_.begin() == id; });
}

void RunLoop::waitForBackground(std::unique_lock<std::mutex>& lock) {
  if (inFlight_.empty()) return;
  mainWaits_ = true;
  wake_.notify_all();
  wake_.wait(lock, [&] { return inFlight_.empty(); });
  mainWaits_ = false;
}

void RunLoop::waitForBackgroundWork() {
  std::unique_lock lock(mutex_);
  waitForBackground(lock);
}

bool RunLoop::runOneReady() {
  Block block;
  {
    std::unique_lock lock(mutex_);
    // Background work in flight runs to its end first, so what it submits and records comes
    // before this block, at any machine load.
    waitForBackground(lock);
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

void RunLoop::runUntilIdle() {
  // runOneReady lets background work in flight end before it looks, so none is left when it finds
  // nothing to run.
  while (runOneReady()) {
  }
}

void RunLoop::advanceBy(Duration d) {
  const TimePoint target = clock_.now() + d;
  if (clock_.kind() == Clock::Kind::Virtual) {
    for (;;) {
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
    wake_.wait_for(lock, wakeAt - now, [&] { return !ready_.empty() || !inFlight_.empty(); });
  }
  runUntilIdle();
}

void RunLoop::runUntil(const std::function<bool()>& done) {
  for (;;) {
    if (done()) return;
    if (runOneReady()) continue;
    std::unique_lock lock(mutex_);
    // Checked under the lock that submit and schedule take, so no wake-up is missed.
    if (!ready_.empty() || !inFlight_.empty()) continue;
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
  return !inFlight_.empty();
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
