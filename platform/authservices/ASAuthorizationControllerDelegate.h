/*
 * Both callbacks have empty bodies, so a delegate overrides just the outcomes it cares about. The
 * controller is passed along, which lets one delegate serve several controllers.
 */
#pragma once
// Hears the outcome of the requests an authorization controller performed, on the main thread.
#include <memory>

#include "platform/authservices/ASAuthorization.h"
#include "platform/foundation/NSError.h"

// Declared rather than included, since the controller's own header includes this one.
class ASAuthorizationController;

class ASAuthorizationControllerDelegate {
 public:
  virtual ~ASAuthorizationControllerDelegate() = default;
  virtual void authorizationControllerDidCompleteWithAuthorization(const std::shared_ptr<ASAuthorizationController>& controller,
                                                                   const std::shared_ptr<ASAuthorization>& authorization) {}
  virtual void authorizationControllerDidCompleteWithError(const std::shared_ptr<ASAuthorizationController>& controller,
                                                           const ErrorPtr& error) {}
};
