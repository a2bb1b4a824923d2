// Google sign-in: an OAuth 2.0 authorization-code flow with PKCE (RFC 7636, S256) in the system's
// web-authentication session, then the code exchanged for an ID token at Google's token endpoint.
// The app is a public client: it holds no client secret and sends none.
#include <algorithm>
#include <vector>

#include "app/VostraneSignInPlugin.h"
#include "platform/authservices/ASWebAuthenticationSession.h"
#include "platform/authservices/ASWebAuthenticationSessionError.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/SecRandom.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSMutableURLRequest.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/NSURLSessionDataTask.h"

namespace {

const std::string kAuthorizationHost = "accounts.google.com";
const std::string kTokenHost = "oauth2.googleapis.com";
const std::string kClientIdSuffix = ".apps.googleusercontent.com";

std::string urlSafe(std::string base64) {
  std::replace(base64.begin(), base64.end(), '+', '-');
  std::replace(base64.begin(), base64.end(), '/', '_');
  base64.erase(std::remove(base64.begin(), base64.end(), '='), base64.end());
  return base64;
}

// The client identifier's non-empty dot-separated parts in reverse order, joined with dots.
std::string callbackSchemeOf(const std::string& clientId) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto dot = clientId.find('.', start);
    std::string part = clientId.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!part.empty()) parts.push_back(std::move(part));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  std::string scheme;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!scheme.empty()) scheme += '.';
    scheme += *it;
  }
  return scheme;
}

// The value of the first item of that name, if the item is there; the item's value may be none.
const NSURLQueryItem* firstItem(const std::vector<NSURLQueryItem>& items, const std::string& name) {
  auto it = std::find_if(items.begin(), items.end(), [&](const NSURLQueryItem& item) { return item.name == name; });
  return it == items.end() ? nullptr : &*it;
}

}  // namespace

void VostraneSignInPlugin::google(CallPtr call) {
  // On the runtime's calling thread: the checks, the PKCE values and the URL.
  const auto nonce = call->getString("nonce");
  if (!nonce || nonce->empty()) {
    reject(call, "invalid");
    return;
  }
  const auto clientId = call->getString("iosClientId");
  if (!clientId || !clientId->ends_with(kClientIdSuffix)) {
    reject(call, "invalid");
    return;
  }
  const std::string callbackScheme = callbackSchemeOf(*clientId);
  const std::string redirectURI = callbackScheme + ":/oauth2redirect";

  // A failing random source leaves no verifier or state to send: the flow cannot start.
  const auto verifier = randomURLSafeString(48);
  if (!verifier) {
    reject(call, "provider_error");
    return;
  }
  const std::string challenge = codeChallenge(*verifier);
  const auto state = randomURLSafeString(24);
  if (!state) {
    reject(call, "provider_error");
    return;
  }

  auto components = NSURLComponents::componentsWithString("https://" + kAuthorizationHost + "/o/oauth2/v2/auth").value();
  components.setQueryItems({
      {"client_id", *clientId},
      {"redirect_uri", redirectURI},
      {"response_type", "code"},
      {"scope", "openid email"},
      {"code_challenge", challenge},
      {"code_challenge_method", "S256"},
      {"state", *state},
      {"nonce", *nonce},  // as script gave it: Google puts it into the ID token for script to check
      {"prompt", "select_account"},
  });

  auto self = std::static_pointer_cast<VostraneSignInPlugin>(shared_from_this());
  DispatchQueue::main().async([components, callbackScheme, self, call, state = *state, clientId = *clientId, redirectURI,
                               verifier = *verifier] {
    startWebAuthenticationSession(components, callbackScheme, self, call, state, clientId, redirectURI, verifier);
  });
}

std::optional<std::string> VostraneSignInPlugin::randomURLSafeString(std::size_t byteCount) {
  Data bytes(byteCount);
  if (SecRandomCopyBytes(bytes.size(), bytes.data()) != errSecSuccess) return std::nullopt;
  return urlSafe(base64EncodedString(bytes));
}

std::string VostraneSignInPlugin::codeChallenge(const std::string& verifier) {
  const SHA256Digest digest = SHA256::hash(dataFromString(verifier));
  return urlSafe(base64EncodedString(Data(digest.begin(), digest.end())));
}

void VostraneSignInPlugin::startWebAuthenticationSession(const NSURLComponents& components, const std::string& callbackScheme,
                                                         const std::shared_ptr<VostraneSignInPlugin>& plugin, const CallPtr& call,
                                                         const std::string& state, const std::string& clientId,
                                                         const std::string& redirectURI, const std::string& verifier) {
  const auto url = components.URL();
  if (!url) {
    reject(call, "provider_error");
    return;
  }
  // webSession refers only to the newest session, so each session's completion keeps its own
  // session alive until it has ended: a sheet still up when a newer flow starts answers its call.
  auto ownSession = std::make_shared<std::shared_ptr<ASWebAuthenticationSession>>();
  std::weak_ptr<VostraneSignInPlugin> weakPlugin = plugin;
  auto session = ASWebAuthenticationSession::initWithURLCallbackURLSchemeCompletionHandler(
      *url, callbackScheme,
      [weakPlugin, call, state, clientId, redirectURI, verifier, ownSession](std::optional<NSURL> callbackURL, ErrorPtr error) {
        const auto ended = std::move(*ownSession);  // the session goes once this has run
        handleGoogleCallback(callbackURL, error, weakPlugin, call, state, clientId, redirectURI, verifier);
      });
  *ownSession = session;
  session->setPresentationContextProvider(plugin);
  session->setPrefersEphemeralWebBrowserSession(false);  // the browser's existing sign-in may be used
  plugin->webSession_ = session;
  if (!session->start()) {
    plugin->webSession_.reset();
    ownSession->reset();  // it never ends, so nothing else lets it go
    reject(call, "provider_error");
  }
}

void VostraneSignInPlugin::handleGoogleCallback(const std::optional<NSURL>& callbackURL, const ErrorPtr& error,
                                                const std::weak_ptr<VostraneSignInPlugin>& plugin, const CallPtr& call,
                                                const std::string& state, const std::string& clientId,
                                                const std::string& redirectURI, const std::string& verifier) {
  if (auto live = plugin.lock()) live->webSession_.reset();

  if (error && error->domain == ASWebAuthenticationSessionErrorDomain && error->code == ASWebAuthenticationSessionErrorCodeCanceledLogin) {
    reject(call, "cancelled");
    return;
  }
  // Any other error is left aside: the callback URL alone decides.
  if (callbackURL) {
    if (auto code = authorizationCode(*callbackURL, state)) {
      exchangeCodeForToken(*code, clientId, redirectURI, verifier, call);
      return;
    }
  }
  const bool denied = callbackURL && errorParameter(*callbackURL) == "access_denied";
  reject(call, denied ? "cancelled" : "provider_error");
}

std::optional<std::string> VostraneSignInPlugin::authorizationCode(const NSURL& callbackURL, const std::string& state) {
  const auto components = NSURLComponents::componentsWithURLResolvingAgainstBaseURL(callbackURL, false);
  if (!components) return std::nullopt;
  const auto items = components->queryItems();
  if (!items) return std::nullopt;
  const NSURLQueryItem* returnedState = firstItem(*items, "state");
  const NSURLQueryItem* code = firstItem(*items, "code");
  if (!returnedState || returnedState->value != state || !code) return std::nullopt;
  return code->value;
}

std::optional<std::string> VostraneSignInPlugin::errorParameter(const NSURL& url) {
  const auto components = NSURLComponents::componentsWithURLResolvingAgainstBaseURL(url, false);
  if (!components) return std::nullopt;
  const auto items = components->queryItems();
  if (!items) return std::nullopt;
  const NSURLQueryItem* error = firstItem(*items, "error");
  return error ? error->value : std::nullopt;
}

void VostraneSignInPlugin::exchangeCodeForToken(const std::string& code, const std::string& clientId, const std::string& redirectURI,
                                                const std::string& verifier, const CallPtr& call) {
  auto request = NSMutableURLRequest::requestWithURLCachePolicyTimeoutInterval(
      NSURL::URLWithString("https://" + kTokenHost + "/token").value(), NSURLRequestCachePolicy::UseProtocolCachePolicy, 60);
  request.setHTTPMethod("POST");
  request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
  NSURLComponents body;
  body.setQueryItems({
      {"code", code},
      {"client_id", clientId},
      {"redirect_uri", redirectURI},
      {"grant_type", "authorization_code"},
      {"code_verifier", verifier},
  });
  request.setHTTPBody(dataFromString(body.percentEncodedQuery().value_or("")));
  NSURLSession::sharedSession()
      ->dataTaskWithRequestCompletionHandler(request,
                                             [call](std::optional<Data> data, std::shared_ptr<const NSURLResponse> response,
                                                    ErrorPtr error) { handleTokenResponse(data, response, error, call); })
      ->resume();
}

void VostraneSignInPlugin::handleTokenResponse(const std::optional<Data>& data, const std::shared_ptr<const NSURLResponse>&,
                                               const ErrorPtr&, const CallPtr& call) {
  // On the URL session's queue. Status and transport error are not looked at: a reply with a
  // string "id_token" is the answer, and anything else is a failure.
  if (data) {
    if (auto token = idTokenOf(*data)) {
      call->resolve(json{{"idToken", *token}});
      return;
    }
  }
  reject(call, "provider_error");
}

std::optional<std::string> VostraneSignInPlugin::idTokenOf(const Data& reply) {
  const json parsed = json::parse(reply.begin(), reply.end(), nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  const auto token = parsed.find("id_token");
  if (token == parsed.end() || !token->is_string()) return std::nullopt;
  return token->get<std::string>();
}

ASPresentationAnchor VostraneSignInPlugin::presentationAnchorForWebAuthenticationSession(const std::shared_ptr<ASWebAuthenticationSession>&) {
  return presentationWindow();
}
