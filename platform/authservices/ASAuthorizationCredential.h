#pragma once
// What a successful authorization hands over; each kind of sign-in has its own credential.
class ASAuthorizationCredential {
 public:
  virtual ~ASAuthorizationCredential() = default;
};
