#pragma once
// Control face of the system's sign-in sheet for authorization requests: what is pending, and the
// user's or the system's answer to one of them. An answer reaches the controller's delegate through
// the main queue.
//
// Every performed request gets a number, 1 for the first on the device, counting on. The sheet
// records a "screen" line when it opens ({"sheet": "appleSignIn", "shown": true, "request": N,
// "scopes": [...]}) and when it closes ("shown": false); the nonce stays off the record.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/authservices/ASAuthorizationCredential.h"
#include "platform/authservices/ASAuthorizationScope.h"
#include "platform/authservices/ASPresentationAnchor.h"
#include "platform/foundation/NSError.h"

struct PendingAuthorization {
  std::uint64_t request = 0;
  // The scopes and nonce of the controller's Apple ID request, as they were when it performed.
  std::vector<ASAuthorizationScope> scopes;
  std::optional<std::string> nonce;
  // The window the presentation-context provider gave when the controller performed; none without one.
  ASPresentationAnchor anchor;
};

class AuthorizationControl {
 public:
  // Oldest first.
  static std::vector<PendingAuthorization> pending();

  // Each answers the oldest pending request, or the one numbered request, and returns false when
  // there is no such request.
  static bool completeWithCredential(std::shared_ptr<ASAuthorizationCredential> credential,
                                     std::optional<std::uint64_t> request = std::nullopt);
  // An error of the authorization error domain with this code.
  static bool completeWithError(long code, std::optional<std::uint64_t> request = std::nullopt);
  static bool completeWithError(ErrorPtr error, std::optional<std::uint64_t> request = std::nullopt);
};
