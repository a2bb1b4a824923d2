#pragma once
// Device time. The virtual clock moves only when the run loop's control face advances it, so a run
// is repeatable; the real clock follows the wall. Both are readable from any thread.
#include <atomic>
#include <chrono>

using Duration = std::chrono::nanoseconds;
using TimePoint = Duration;  // device time since boot

inline Duration seconds(double s) { return std::chrono::round<Duration>(std::chrono::duration<double>(s)); }
inline double toSeconds(Duration d) { return std::chrono::duration<double>(d).count(); }

class Clock {
 public:
  enum class Kind { Virtual, Real };
  explicit Clock(Kind kind) : kind_(kind), start_(std::chrono::steady_clock::now()) {}

  Kind kind() const { return kind_; }
  TimePoint now() const {
    if (kind_ == Kind::Virtual) return Duration(virtualNow_.load());
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - start_);
  }
  // Virtual clock only: time never runs backwards.
  void setVirtualNow(TimePoint t) {
    if (t.count() > virtualNow_.load()) virtualNow_.store(t.count());
  }

 private:
  Kind kind_;
  std::chrono::steady_clock::time_point start_;
  std::atomic<Duration::rep> virtualNow_{0};
};
