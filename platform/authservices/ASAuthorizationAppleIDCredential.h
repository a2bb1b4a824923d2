#pragma once
// The credential of a Sign in with Apple: the identity token and the authorization code, as bytes,
// either of which may be absent.
#include <optional>

#include "platform/authservices/ASAuthorizationCredential.h"
#include "platform/foundation/Data.h"

class ASAuthorizationAppleIDCredential : public ASAuthorizationCredential {
 public:
  ASAuthorizationAppleIDCredential(std::optional<Data> identityToken, std::optional<Data> authorizationCode)
      : identityToken(std::move(identityToken)), authorizationCode(std::move(authorizationCode)) {}

  const std::optional<Data> identityToken;
  const std::optional<Data> authorizationCode;
};
