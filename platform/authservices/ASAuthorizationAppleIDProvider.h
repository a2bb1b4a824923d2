#pragma once
// Makes Sign in with Apple requests.
#include <memory>

#include "platform/authservices/ASAuthorizationAppleIDRequest.h"

class ASAuthorizationAppleIDProvider {
 public:
  // A new request with no scopes and no nonce.
  std::shared_ptr<ASAuthorizationAppleIDRequest> createRequest() const { return std::make_shared<ASAuthorizationAppleIDRequest>(); }
};
