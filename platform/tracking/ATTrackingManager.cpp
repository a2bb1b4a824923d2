/*
 * Forwards status reads and authorisation requests to the shared TrackingAuthorization, which
 * holds the state and decides when a completion runs.
 */
#include "platform/tracking/ATTrackingManager.h"

#include "platform/tracking/TrackingAuthorization.h"

ATTrackingManagerAuthorizationStatus ATTrackingManager::trackingAuthorizationStatus() { return TrackingAuthorization::shared().status(); }

void ATTrackingManager::requestTrackingAuthorization(std::function<void(ATTrackingManagerAuthorizationStatus)> completion) {
  TrackingAuthorization::shared().request(std::move(completion));
}
