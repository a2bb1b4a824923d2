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
#include "platform/authservices/ASWebAuthenticationPresentationContextProviding.h"
#include "platform/crypto/SHA256.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/NSURLComponents.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/runtime/Plugin.h"
#include "platform/uikit/UIWindow.h"

class ASWebAuthenticationSession;

class VostraneSignInPlugin : public Plugin,
                             public ASAuthorizationControllerDelegate,
                             public ASAuthorizationControllerPresentationContextProviding,
                             public ASWebAuthenticationPresentationContextProviding {
 public:
  VostraneSignInPlugin();
  VostraneSignInPlugin(const std::shared_ptr<Bridge>& bridge, std::string pluginId, std::string pluginName);

  std::string identifier() const override { return identifier_; }
  std::string jsName() const override { return jsName_; }
  const std::vector<PluginMethod>& pluginMethods() const override { return pluginMethods_; }

  // Sign in with Apple: needs a non-empty "nonce"; resolves {"idToken", "authorizationCode"}.
  void apple(CallPtr call);

  // Google sign-in (OAuth 2.0 with PKCE in the web-authentication session): needs a non-empty
  // "nonce" and an "iosClientId" of Google's iOS client form; resolves {"idToken"}.
  void google(CallPtr call);
  // That many bytes of the secure random source in URL-safe base64 without padding; none when the
  // source fails.
  static std::optional<std::string> randomURLSafeString(std::size_t byteCount);
  // The PKCE S256 code challenge of a verifier: SHA-256 of its UTF-8 bytes in URL-safe base64
  // without padding.
  static std::string codeChallenge(const std::string& verifier);
  // The authorization code a callback URL brings: the value of its first "code" query item, when
  // its first "state" item has the flow's state; none otherwise, or when the URL does not parse.
  static std::optional<std::string> authorizationCode(const NSURL& callbackURL, const std::string& state);
  // The ID token of the token endpoint's reply: its string "id_token"; none for anything else.
  static std::optional<std::string> idTokenOf(const Data& reply);
  // The value of the URL's first "error" query item; none without one, or when the URL does not parse.
  static std::optional<std::string> errorParameter(const NSURL& url);

  // The window both sign-in flows present on.
  std::shared_ptr<UIWindow> presentationWindow() const;
  // The key window of each connected window scene, in the order of the application's scenes.
  static std::vector<std::shared_ptr<UIWindow>> keyWindowsOfConnectedScenes();

  ASPresentationAnchor presentationAnchorForAuthorizationController(const std::shared_ptr<ASAuthorizationController>& controller) override;
  void authorizationControllerDidCompleteWithAuthorization(const std::shared_ptr<ASAuthorizationController>& controller,
                                                           const std::shared_ptr<ASAuthorization>& authorization) override;
  void authorizationControllerDidCompleteWithError(const std::shared_ptr<ASAuthorizationController>& controller,
                                                   const ErrorPtr& error) override;
  ASPresentationAnchor presentationAnchorForWebAuthenticationSession(const std::shared_ptr<ASWebAuthenticationSession>& session) override;

  // The nonce as Apple receives it: SHA-256 of its UTF-8 bytes, as 64 lowercase hexadecimal digits.
  static std::string sha256Hex(const std::string& input);
  static std::vector<std::string> lowercaseHex(const SHA256Digest& digest);

 private:
  void startAppleRequest(const std::string& nonce);
  static void reject(const CallPtr& call, const std::string& code);

  // The Google flow after its checks; the flow's values travel with each step.
  static void startWebAuthenticationSession(const NSURLComponents& components, const std::string& callbackScheme,
                                            const std::shared_ptr<VostraneSignInPlugin>& plugin, const CallPtr& call,
                                            const std::string& state, const std::string& clientId, const std::string& redirectURI,
                                            const std::string& verifier);
  static void handleGoogleCallback(const std::optional<NSURL>& callbackURL, const ErrorPtr& error,
                                   const std::weak_ptr<VostraneSignInPlugin>& plugin, const CallPtr& call, const std::string& state,
                                   const std::string& clientId, const std::string& redirectURI, const std::string& verifier);
  static void exchangeCodeForToken(const std::string& code, const std::string& clientId, const std::string& redirectURI,
                                   const std::string& verifier, const CallPtr& call);
  static void handleTokenResponse(const std::optional<Data>& data, const std::shared_ptr<const NSURLResponse>& response,
                                  const ErrorPtr& error, const CallPtr& call);

  const std::string identifier_ = "VostraneSignInPlugin";
  const std::string jsName_ = "VostraneSignIn";
  const std::vector<PluginMethod> pluginMethods_;
  CallPtr appleCall_;  // the pending Apple request's call; only touched on the main queue
  std::shared_ptr<ASWebAuthenticationSession> webSession_;
};
