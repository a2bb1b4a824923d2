#pragma once
// A request an authorization controller performs; each provider makes its own kind.
class ASAuthorizationRequest {
 public:
  virtual ~ASAuthorizationRequest() = default;
};
