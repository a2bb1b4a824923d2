#pragma once
// Performs authorization requests in the system's sheet. The delegate and the presentation-context
// provider are held weakly. Once the requests are performed the platform keeps the controller alive
// until their outcome reaches the delegate, on the main thread in a later turn.
#include <memory>
#include <vector>

#include "platform/authservices/ASAuthorizationControllerDelegate.h"
#include "platform/authservices/ASAuthorizationControllerPresentationContextProviding.h"
#include "platform/authservices/ASAuthorizationRequest.h"

class ASAuthorizationController : public std::enable_shared_from_this<ASAuthorizationController> {
 public:
  using Requests = std::vector<std::shared_ptr<ASAuthorizationRequest>>;

  explicit ASAuthorizationController(Requests requests) : requests_(std::move(requests)) {}
  static std::shared_ptr<ASAuthorizationController> initWithAuthorizationRequests(Requests requests);

  const Requests& authorizationRequests() const { return requests_; }

  std::shared_ptr<ASAuthorizationControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<ASAuthorizationControllerDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<ASAuthorizationControllerPresentationContextProviding> presentationContextProvider() const { return provider_.lock(); }
  void setPresentationContextProvider(const std::shared_ptr<ASAuthorizationControllerPresentationContextProviding>& provider) {
    provider_ = provider;
  }

  // Asks the presentation-context provider for its anchor and shows the sheet on it. Main thread.
  void performRequests();

 private:
  Requests requests_;
  std::weak_ptr<ASAuthorizationControllerDelegate> delegate_;
  std::weak_ptr<ASAuthorizationControllerPresentationContextProviding> provider_;
};
