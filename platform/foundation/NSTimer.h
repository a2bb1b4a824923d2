#pragma once
// A timer scheduled on the main run loop. The run loop keeps a scheduled timer alive; a repeating
// timer fires every interval after its first due time until it is invalidated.
#include <functional>
#include <memory>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"

class NSTimer : public std::enable_shared_from_this<NSTimer> {
 public:
  using Block = std::function<void(NSTimer&)>;

  static std::shared_ptr<NSTimer> scheduledTimerWithTimeIntervalRepeatsBlock(double interval, bool repeats, Block block);

  void invalidate();
  bool isValid() const { return valid_; }
  double timeInterval() const { return interval_; }

  NSTimer(double interval, bool repeats, Block block) : interval_(interval), repeats_(repeats), block_(std::move(block)) {}

 private:
  void scheduleAt(TimePoint due);
  double interval_;
  bool repeats_;
  Block block_;
  bool valid_ = true;
  RunLoop::TimerId pending_ = 0;
};
