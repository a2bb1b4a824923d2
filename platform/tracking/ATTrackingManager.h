#pragma once
// Tracking authorisation: whether the user lets the app track them across other companies' apps,
// and the request that asks them. Any thread may read the status or make the request.
#include <cstdint>
#include <functional>

// The statuses the platform reports; a later platform may report values beyond these four.
enum class ATTrackingManagerAuthorizationStatus : std::uint64_t { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class ATTrackingManager {
 public:
  static ATTrackingManagerAuthorizationStatus trackingAuthorizationStatus();
  // Asks the user, when they have not been asked yet; the completion gets the status once it is
  // known, on a thread of the platform's choosing (not the main thread).
  static void requestTrackingAuthorization(std::function<void(ATTrackingManagerAuthorizationStatus)> completion);
};
