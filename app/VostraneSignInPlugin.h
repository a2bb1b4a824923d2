#pragma once
// The app's sign-in plugin, "VostraneSignIn" to script: signs the user in and hands the identity token
// to the page. Every failure rejects with one short code as both message and code: "invalid",
// "busy", "cancelled" or "provider_error".
#include <memory>
#include <string>
#include <vector>

#include "platform/authservices/ASAuthorizationController.h"
#include "platform/authservices/ASAuthorizationControllerDelegate.h"
#include "platform/authservices/ASAuthorizationControllerPresentationContextProviding.h"
#include "platform/crypto/SHA256.h"
#include "platform/runtime/Plugin.h"
#include "platform/uikit/UIWindow.h"

class ASWebAuthenticationSession;

class VostraneSignInPlugin : public Plugin,
                             public ASAuthorizationControllerDelegate,
                             public ASAuthorizationControllerPresentationContextProviding {
 public:
  VostraneSignInPlugin();
  VostraneSignInPlugin(const std::shared_ptr<Bridge>& bridge, std::string pluginId, std::string pluginName);

  std::string identifier() const override { return identifier_; }
  std::string jsName() const override { return jsName_; }
  const std::vector<PluginMethod>& pluginMethods() const override { return pluginMethods_; }

  // Sign in with Apple: needs a non-empty "nonce"; resolves {"idToken", "authorizationCode"}.
  void apple(CallPtr call);

  // The window both sign-in flows present on.
  std::shared_ptr<UIWindow> presentationWindow() const;
  // The key window of each connected window scene, in the order of the application's scenes.
  static std::vector<std::shared_ptr<UIWindow>> keyWindowsOfConnectedScenes();

  ASPresentationAnchor presentationAnchorForAuthorizationController(const std::shared_ptr<ASAuthorizationController>& controller) override;
  void authorizationControllerDidCompleteWithAuthorization(const std::shared_ptr<ASAuthorizationController>& controller,
                                                           const std::shared_ptr<ASAuthorization>& authorization) override;
  void authorizationControllerDidCompleteWithError(const std::shared_ptr<ASAuthorizationController>& controller,
                                                   const ErrorPtr& error) override;

  // The nonce as Apple receives it: SHA-256 of its UTF-8 bytes, as 64 lowercase hexadecimal digits.
  static std::string sha256Hex(const std::string& input);
  static std::vector<std::string> lowercaseHex(const SHA256Digest& digest);

 private:
  void startAppleRequest(const std::string& nonce);
  static void reject(const CallPtr& call, const std::string& code);

  const std::string identifier_ = "VostraneSignInPlugin";
  const std::string jsName_ = "VostraneSignIn";
  const std::vector<PluginMethod> pluginMethods_;
  CallPtr appleCall_;  // the pending Apple request's call; only touched on the main queue
  std::shared_ptr<ASWebAuthenticationSession> webSession_;
};
