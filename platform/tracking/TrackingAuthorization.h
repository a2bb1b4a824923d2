#pragma once
// The device's tracking-authorisation state, shared by the API face and the control face: the
// status, and the requests waiting for the user's answer. Thread-safe.
#include <functional>
#include <mutex>
#include <vector>

#include "platform/tracking/ATTrackingManager.h"

class TrackingAuthorization {
 public:
  using Completion = std::function<void(ATTrackingManagerAuthorizationStatus)>;

  static TrackingAuthorization& shared();

  ATTrackingManagerAuthorizationStatus status() const;
  void setStatus(ATTrackingManagerAuthorizationStatus status);
  // Queues the request while the user has not been asked; answers it at once otherwise.
  void request(Completion completion);
  // The user answers: the status becomes theirs and every waiting request gets it. False when none
  // was waiting.
  bool answer(ATTrackingManagerAuthorizationStatus status);
  std::size_t waiting() const;
  void setOnPrompt(std::function<void()> observer);

 private:
  static void complete(Completion completion, ATTrackingManagerAuthorizationStatus status);

  mutable std::mutex mutex_;
  ATTrackingManagerAuthorizationStatus status_ = ATTrackingManagerAuthorizationStatus::NotDetermined;
  std::vector<Completion> waiting_;
  std::function<void()> onPrompt_;
};
