#pragma once
// The role of whoever tells a web-authentication session which window to present its sheet on.
#include <memory>

#include "platform/authservices/ASPresentationAnchor.h"

class ASWebAuthenticationSession;

class ASWebAuthenticationPresentationContextProviding {
 public:
  virtual ~ASWebAuthenticationPresentationContextProviding() = default;
  virtual ASPresentationAnchor presentationAnchorForWebAuthenticationSession(const std::shared_ptr<ASWebAuthenticationSession>& session) = 0;
};
