#pragma once
// The role of whoever tells a web-authentication session which window to present its sheet on.
#include <memory>

#include "platform/uikit/UIWindow.h"

class ASWebAuthenticationSession;

class ASWebAuthenticationPresentationContextProviding {
 public:
  virtual ~ASWebAuthenticationPresentationContextProviding() = default;
  virtual std::shared_ptr<UIWindow> presentationAnchorForWebAuthenticationSession(const ASWebAuthenticationSession& session) = 0;
};
