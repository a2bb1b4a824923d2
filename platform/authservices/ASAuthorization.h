#pragma once
// A successful authorization: the credential the user gave.
#include <memory>

#include "platform/authservices/ASAuthorizationCredential.h"

class ASAuthorization {
 public:
  explicit ASAuthorization(std::shared_ptr<ASAuthorizationCredential> credential) : credential(std::move(credential)) {}

  const std::shared_ptr<ASAuthorizationCredential> credential;
};
