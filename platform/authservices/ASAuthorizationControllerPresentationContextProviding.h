#pragma once
// Tells an authorization controller on which window to present the system's sheet.
#include <memory>

#include "platform/authservices/ASPresentationAnchor.h"

class ASAuthorizationController;

class ASAuthorizationControllerPresentationContextProviding {
 public:
  virtual ~ASAuthorizationControllerPresentationContextProviding() = default;
  virtual ASPresentationAnchor presentationAnchorForAuthorizationController(const std::shared_ptr<ASAuthorizationController>& controller) = 0;
};
