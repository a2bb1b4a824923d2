/*
 * Keeps the application-wide ad settings and a count of starts under one mutex, and posts the
 * start completion to the main queue, so it does not run inside start itself.
 */
#include "platform/ads/AdsSdk.h"

#include "platform/PlatformContext.h"
#include "platform/dispatch/DispatchQueue.h"

AdsSdk& AdsSdk::sharedInstance() { return PlatformContext::current().service<AdsSdk>(); }

void AdsSdk::start(std::function<void()> completion) {
  {
    std::lock_guard lock(mutex_);
    ++starts_;
  }
  // An empty completion is skipped, as calling an empty std::function throws.
  if (completion) DispatchQueue::main().async(std::move(completion));
}

bool AdsSdk::applicationMuted() const {
  std::lock_guard lock(mutex_);
  return muted_;
}

void AdsSdk::setApplicationMuted(bool muted) {
  std::lock_guard lock(mutex_);
  muted_ = muted;
}

float AdsSdk::applicationVolume() const {
  std::lock_guard lock(mutex_);
  return volume_;
}

void AdsSdk::setApplicationVolume(float volume) {
  std::lock_guard lock(mutex_);
  volume_ = volume;
}
