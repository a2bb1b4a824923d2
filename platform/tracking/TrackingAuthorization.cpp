/*
 * Holds the tracking status and queues requests until the user answers. request() either completes
 * with the known status or waits, and answer() stores the status and releases the whole queue.
 * Completions and the prompt observer run outside the mutex, so they can call back into this
 * object without deadlock.
 */
#include "platform/tracking/TrackingAuthorization.h"

#include "platform/PlatformContext.h"
#include "platform/dispatch/DispatchQueue.h"

TrackingAuthorization& TrackingAuthorization::shared() { return PlatformContext::current().service<TrackingAuthorization>(); }

ATTrackingManagerAuthorizationStatus TrackingAuthorization::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void TrackingAuthorization::setStatus(ATTrackingManagerAuthorizationStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

void TrackingAuthorization::complete(Completion completion, ATTrackingManagerAuthorizationStatus status) {
  // The platform answers on a thread of its own, never the main thread.
  DispatchQueue::global().async([completion = std::move(completion), status] { completion(status); });
}

void TrackingAuthorization::request(Completion completion) {
  std::function<void()> prompt;
  ATTrackingManagerAuthorizationStatus known;
  {
    std::lock_guard lock(mutex_);
    known = status_;
    if (known == ATTrackingManagerAuthorizationStatus::NotDetermined) {
      waiting_.push_back(std::move(completion));
      // One prompt is on screen at a time, however many requests wait for it.
      if (waiting_.size() == 1) prompt = onPrompt_;
    }
  }
  // The completion was moved into the queue only in the undetermined case, so it is still intact
  // here.
  if (known != ATTrackingManagerAuthorizationStatus::NotDetermined) complete(std::move(completion), known);
  if (prompt) prompt();
}

bool TrackingAuthorization::answer(ATTrackingManagerAuthorizationStatus status) {
  std::vector<Completion> waiting;
  {
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) return false;
    status_ = status;
    // Emptying the queue in the same locked step as the status change means each request is
    // released by one answer only.
    waiting.swap(waiting_);
  }
  for (auto& completion : waiting) complete(std::move(completion), status);
  return true;
}

std::size_t TrackingAuthorization::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

void TrackingAuthorization::setOnPrompt(std::function<void()> observer) {
  std::lock_guard lock(mutex_);
  onPrompt_ = std::move(observer);
}
