/*
 * Runs one Apple sign-in at a time for each plugin instance. A call with a usable nonce moves to
 * the main queue, where it is parked in appleCall_ and the request starts; one of the two delegate
 * callbacks later answers the parked call and clears it. That field is both the way back to script
 * and the busy flag, so each ending must reset it. The window lookup supplies the anchor for the
 * system's sheet.
 */
#include "app/VostraneSignInPlugin.h"

#include <cstdio>

#include "platform/authservices/ASAuthorizationAppleIDCredential.h"
#include "platform/authservices/ASAuthorizationAppleIDProvider.h"
#include "platform/authservices/ASAuthorizationError.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Data.h"
#include "platform/runtime/Bridge.h"
#include "platform/uikit/UIApplication.h"

namespace {
std::vector<PluginMethod> methodTable() { return {PluginMethod::promise("apple", &VostraneSignInPlugin::apple)}; }
}  // namespace

VostraneSignInPlugin::VostraneSignInPlugin() : Plugin(), pluginMethods_(methodTable()) {}

VostraneSignInPlugin::VostraneSignInPlugin(const std::shared_ptr<Bridge>& bridge, std::string pluginId, std::string pluginName)
    : Plugin(bridge, std::move(pluginId), std::move(pluginName)), pluginMethods_(methodTable()) {}

void VostraneSignInPlugin::reject(const CallPtr& call, const std::string& code) { call->reject(code, code); }

// Prefers the window showing this plugin's own web view, so with several scenes the sheet appears
// over the page that asked. The first key window comes next, and a newly made window last, so the
// result is never null.
std::shared_ptr<UIWindow> VostraneSignInPlugin::presentationWindow() const {
  if (auto bridge = this->bridge())
    if (auto webView = bridge->webView())
      if (auto window = webView->window()) return window;
  auto keyWindows = keyWindowsOfConnectedScenes();
  if (!keyWindows.empty()) return keyWindows.front();
  return std::make_shared<UIWindow>();
}

// Scenes of other kinds and scenes without a key window are skipped, so the result can be empty
// and callers check before taking the front.
std::vector<std::shared_ptr<UIWindow>> VostraneSignInPlugin::keyWindowsOfConnectedScenes() {
  std::vector<std::shared_ptr<UIWindow>> out;
  for (const auto& scene : UIApplication::sharedApplication().connectedScenes()) {
    auto windowScene = std::dynamic_pointer_cast<UIWindowScene>(scene);
    if (!windowScene) continue;
    if (auto key = windowScene->keyWindow()) out.push_back(key);
  }
  return out;
}

ASPresentationAnchor VostraneSignInPlugin::presentationAnchorForAuthorizationController(const std::shared_ptr<ASAuthorizationController>&) {
  return presentationWindow();
}

void VostraneSignInPlugin::apple(CallPtr call) {
  // On the runtime's calling thread: only the option check happens here.
  auto nonce = call->getString("nonce");
  // Rejected before the queue hop, so a bad nonce gives "invalid" even while another request is
  // pending.
  if (!nonce || nonce->empty()) {
    reject(call, "invalid");
    return;
  }
  // The strong reference keeps the plugin alive until the queued block has run.
  auto self = std::static_pointer_cast<VostraneSignInPlugin>(shared_from_this());
  DispatchQueue::main().async([self, call, nonce = *nonce] {
    // Test and assignment share one main-queue block, so two quick calls cannot both pass; the
    // second gets "busy" and the first stays parked.
    if (self->appleCall_) {
      reject(call, "busy");
      return;
    }
    self->appleCall_ = call;
    self->startAppleRequest(nonce);
  });
}

void VostraneSignInPlugin::startAppleRequest(const std::string& nonce) {
  auto request = ASAuthorizationAppleIDProvider().createRequest();
  request->requestedScopes = {ASAuthorizationScopeEmail};
  // Apple receives only the hash; script already holds the nonce itself.
  request->nonce = sha256Hex(nonce);
  auto controller = ASAuthorizationController::initWithAuthorizationRequests({request});
  auto self = std::static_pointer_cast<VostraneSignInPlugin>(shared_from_this());
  // Both roles are set before performRequests, which relies on them for the outcome and the
  // window.
  controller->setDelegate(self);
  controller->setPresentationContextProvider(self);
  controller->performRequests();
}

void VostraneSignInPlugin::authorizationControllerDidCompleteWithAuthorization(const std::shared_ptr<ASAuthorizationController>&,
                                                                               const std::shared_ptr<ASAuthorization>& authorization) {
  // A missing authorization or another credential type gives null, which leaves the token empty
  // and ends in "provider_error".
  auto credential = authorization ? std::dynamic_pointer_cast<ASAuthorizationAppleIDCredential>(authorization->credential) : nullptr;
  std::optional<std::string> token;
  if (credential && credential->identityToken) token = decodeUTF8(*credential->identityToken);
  if (appleCall_) {
    if (token) {
      // Only the identity token is required: without an authorization code the call still
      // resolves, with "" in its place.
      std::optional<std::string> code;
      if (credential->authorizationCode) code = decodeUTF8(*credential->authorizationCode);
      appleCall_->resolve(json{{"idToken", *token}, {"authorizationCode", code.value_or("")}});
    } else {
      reject(appleCall_, "provider_error");
    }
  }
  // Cleared after success and failure alike; otherwise each later call would be refused as "busy".
  appleCall_.reset();
}

void VostraneSignInPlugin::authorizationControllerDidCompleteWithError(const std::shared_ptr<ASAuthorizationController>&,
                                                                       const ErrorPtr& error) {
  // The domain is compared too, since error codes are unique only within their domain; a null
  // error counts as "provider_error".
  const bool cancelled = error && error->domain == ASAuthorizationErrorDomain && error->code == ASAuthorizationErrorCanceled;
  if (appleCall_) reject(appleCall_, cancelled ? "cancelled" : "provider_error");
  appleCall_.reset();
}

std::string VostraneSignInPlugin::sha256Hex(const std::string& input) {
  std::string out;
  for (const auto& pair : lowercaseHex(SHA256::hash(dataFromString(input)))) out += pair;
  return out;
}

std::vector<std::string> VostraneSignInPlugin::lowercaseHex(const SHA256Digest& digest) {
  std::vector<std::string> out;
  for (std::uint8_t byte : digest) {
    // Two digits and the terminating null. The zero padding keeps each byte two characters wide:
    // 10 becomes "0a", not "a", so 32 bytes give 64 digits.
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    out.emplace_back(pair);
  }
  return out;
}
