/*
 * Drives the shared TrackingAuthorization with plain numbers in place of the status enum. The
 * enum's underlying type is the same 64-bit unsigned integer, so an undefined status such as 7
 * survives the casts and reads back as 7.
 */
#include "platform/tracking/TrackingControl.h"

#include "platform/tracking/TrackingAuthorization.h"

void TrackingControl::setStatus(std::uint64_t status) {
  TrackingAuthorization::shared().setStatus(static_cast<ATTrackingManagerAuthorizationStatus>(status));
}

std::uint64_t TrackingControl::status() { return static_cast<std::uint64_t>(TrackingAuthorization::shared().status()); }

std::size_t TrackingControl::waitingRequests() { return TrackingAuthorization::shared().waiting(); }

bool TrackingControl::answer(std::uint64_t status) {
  return TrackingAuthorization::shared().answer(static_cast<ATTrackingManagerAuthorizationStatus>(status));
}

void TrackingControl::setOnPrompt(std::function<void()> observer) { TrackingAuthorization::shared().setOnPrompt(std::move(observer)); }
