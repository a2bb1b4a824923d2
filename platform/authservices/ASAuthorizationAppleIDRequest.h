#pragma once
// A Sign in with Apple request: the user data it asks for, and the nonce the identity token will carry.
#include <optional>
#include <string>
#include <vector>

#include "platform/authservices/ASAuthorizationRequest.h"
#include "platform/authservices/ASAuthorizationScope.h"

class ASAuthorizationAppleIDRequest : public ASAuthorizationRequest {
 public:
  std::vector<ASAuthorizationScope> requestedScopes;
  std::optional<std::string> nonce;
};
