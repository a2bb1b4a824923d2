/*
 * A timer has one block scheduled at a time; a repeating one schedules the next before running its
 * own block, so that block can still invalidate it.
 */
#include "platform/foundation/NSTimer.h"

#include "platform/PlatformContext.h"

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeIntervalRepeatsBlock(double interval, bool repeats, Block block) {
  auto timer = std::make_shared<NSTimer>(interval, repeats, std::move(block));
  timer->scheduleAt(PlatformContext::current().clock().now() + seconds(interval));
  return timer;
}

void NSTimer::scheduleAt(TimePoint due) {
  // The scheduled block holds the timer: the run loop keeps a scheduled timer alive.
  pending_ = PlatformContext::current().mainRunLoop().schedule(due, [self = shared_from_this(), due] {
    if (!self->valid_) return;
    // Counts from the last due time, not from now, so a late firing does not shift later ones.
    if (self->repeats_) self->scheduleAt(due + seconds(self->interval_));
    else self->valid_ = false;
    self->block_(*self);
  });
}

void NSTimer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  PlatformContext::current().mainRunLoop().cancel(pending_);
}
