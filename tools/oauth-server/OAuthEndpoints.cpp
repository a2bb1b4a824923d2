/*
 * Plays the two server steps of an OAuth authorization code flow with a code challenge. authorize
 * checks the query, stores a Grant under a random code and redirects to the client with that code;
 * token later exchanges the code and the matching verifier for test tokens. The steps share only
 * the grants_ map, which is guarded by mutex_ because they may run on different threads.
 * Parameters of both steps go through the same query parsing.
 */
#include "tools/oauth-server/OAuthEndpoints.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/foundation/JSON.h"
#include "platform/foundation/NSURLComponents.h"

namespace {

const std::string kClientSuffix = ".apps.googleusercontent.com";

std::string base64URL(const unsigned char* bytes, std::size_t size) {
  // Four characters for every three bytes begun, plus one for the terminator EVP_EncodeBlock
  // writes. For 32 bytes that is 4 * 11 + 1 = 45; the encoder reports 44, and dropping the one "="
  // leaves 43.
  std::string out(4 * ((size + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(size));
  out.resize(static_cast<std::size_t>(written));
  for (char& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
  out.erase(std::remove(out.begin(), out.end(), '='), out.end());
  return out;
}

std::string base64URL(const std::string& text) { return base64URL(reinterpret_cast<const unsigned char*>(text.data()), text.size()); }

// The 32 random bytes become 43 characters, so a code is 45 long with its prefix. token cuts that
// prefix off again when it makes an access token.
std::string randomCode() {
  unsigned char bytes[32];
  RAND_bytes(bytes, sizeof bytes);
  return "4/" + base64URL(bytes, sizeof bytes);
}

// A SHA-256 digest has 32 bytes, so the result is 43 characters long, the length authorize demands
// of a challenge.
std::string s256(const std::string& verifier) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(verifier.data(), verifier.size(), digest, &size, EVP_sha256(), nullptr);
  return base64URL(digest, size);
}

// The first item of that name, as the endpoints read parameters.
std::optional<std::string> item(const std::vector<NSURLQueryItem>& items, const std::string& name) {
  for (const auto& it : items)
    if (it.name == name) return it.value;
  return std::nullopt;
}

std::vector<NSURLQueryItem> itemsOf(const std::string& query) {
  // The "?" turns the bare query into a URL that has nothing else. Text that cannot be parsed
  // gives an empty list, so callers see it as missing parameters.
  auto components = NSURLComponents::componentsWithString("?" + query);
  if (!components) return {};
  return components->queryItems().value_or(std::vector<NSURLQueryItem>{});
}

// The scheme an iOS client's redirect URI must have: its identifier's parts in reverse order.
std::string reversedClientId(const std::string& clientId) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto dot = clientId.find('.', start);
    const std::string part = clientId.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!part.empty()) parts.push_back(part);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += (out.empty() ? "" : ".") + *it;
  return out;
}

bool endsWith(const std::string& text, const std::string& suffix) {
  // The length is compared first, as the subtraction would wrap around for a text shorter than the
  // suffix.
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

HTTPResponse page(int status, const std::string& text) {
  return HTTPResponse{status, {{"Content-Type", "text/html; charset=utf-8"}}, "<!doctype html><title>" + text + "</title><p>" + text + "\n"};
}

HTTPResponse jsonReply(int status, const json& body) {
  return HTTPResponse{status, {{"Content-Type", "application/json; charset=utf-8"}}, body.dump()};
}

HTTPResponse tokenError(const std::string& error, const std::string& description) {
  return jsonReply(400, json{{"error", error}, {"error_description", description}});
}

// An unsigned test token, the same for the same client and nonce.
std::string idToken(const std::string& clientId, const std::string& nonce) {
  const json header{{"alg", "none"}, {"typ", "JWT"}};
  const json claims{{"iss", "https://accounts.google.com"},
                    {"aud", clientId},
                    {"sub", "100000000000000000001"},
                    {"email", "tester@example.com"},
                    {"email_verified", true},
                    {"nonce", nonce},
                    {"iat", 1700000000},
                    {"exp", 1700003600}};
  return base64URL(header.dump()) + "." + base64URL(claims.dump()) + ".";
}

// A form body reads "+" as a space; the rest decodes as a query.
std::string formQuery(const std::string& body) {
  std::string out;
  for (char c : body) out += c == '+' ? std::string("%20") : std::string(1, c);
  return out;
}

}  // namespace

// Paths must match exactly once the query is cut off. A known path with the wrong method gives
// 405, any other path 404.
HTTPResponse OAuthEndpoints::handle(const HTTPRequest& request) {
  const auto question = request.target.find('?');
  const std::string path = request.target.substr(0, question);
  const std::string query = question == std::string::npos ? "" : request.target.substr(question + 1);
  if (path == "/o/oauth2/v2/auth") return request.method == "GET" ? authorize(query) : page(405, "Method not allowed");
  if (path == "/token") return request.method == "POST" ? token(request) : page(405, "Method not allowed");
  return page(404, "Not found");
}

HTTPResponse OAuthEndpoints::authorize(const std::string& query) {
  const auto items = itemsOf(query);
  const auto clientId = item(items, "client_id");
  const auto redirectURI = item(items, "redirect_uri");
  const auto challenge = item(items, "code_challenge");
  const auto state = item(items, "state");
  const auto scope = item(items, "scope");
  // The client is checked before its redirect URI, because the expected URI is built from the
  // identifier. All refusals here are shown as a page and none is sent to the redirect URI.
  if (!clientId || !endsWith(*clientId, kClientSuffix)) return page(400, "Error 400: invalid_client");
  if (!redirectURI || *redirectURI != reversedClientId(*clientId) + ":/oauth2redirect") return page(400, "Error 400: redirect_uri_mismatch");
  // A missing parameter is an empty optional and so differs from the expected text, which refuses
  // it like a wrong one.
  if (item(items, "response_type") != "code" || item(items, "code_challenge_method") != "S256" || !challenge ||
      challenge->size() != 43 || !scope || scope->find("openid") == std::string::npos)
    return page(400, "Error 400: invalid_request");

  // A client identifier can make a redirect URI that is no URL at all: refused, before any grant.
  auto back = NSURLComponents::componentsWithString(*redirectURI);
  if (!back) return page(400, "Error 400: invalid_request");
  const std::string code = randomCode();
  {
    std::lock_guard lock(mutex_);
    // Keeps what token must compare later. A request without a nonce stores an empty one, which
    // then appears as an empty claim in the identity token.
    grants_[code] = Grant{*clientId, *redirectURI, *challenge, item(items, "nonce").value_or("")};
  }
  std::vector<NSURLQueryItem> answer;
  // The state goes back only if the client sent one, so its absence is not turned into an empty
  // value.
  if (state) answer.push_back({"state", *state});
  answer.push_back({"code", code});
  // The granted scope is fixed, whatever else was requested beside openid.
  answer.push_back({"scope", "email openid"});
  back->setQueryItems(answer);
  return HTTPResponse{302, {{"Location", back->string()}}, ""};
}

HTTPResponse OAuthEndpoints::token(const HTTPRequest& request) {
  const auto items = itemsOf(formQuery(request.body));
  if (item(items, "grant_type") != "authorization_code") return tokenError("unsupported_grant_type", "Invalid grant_type.");
  const auto code = item(items, "code");
  Grant grant;
  {
    // The grant is looked up, copied and erased under one lock, so of two requests with the same
    // code only one can get it. The checks below work on the copy and need no lock.
    std::lock_guard lock(mutex_);
    auto it = code ? grants_.find(*code) : grants_.end();
    if (it == grants_.end()) return tokenError("invalid_grant", "Malformed auth code.");
    grant = it->second;
    // Erased before the remaining checks, so a code is used up even when the exchange then fails;
    // the client has to authorize again.
    grants_.erase(it);
  }
  // Client and redirect URI must equal those the code was issued for; a missing one is refused
  // too.
  if (item(items, "client_id") != grant.clientId) return tokenError("invalid_client", "The OAuth client was not found.");
  if (item(items, "redirect_uri") != grant.redirectURI) return tokenError("invalid_grant", "Bad Request");
  const auto verifier = item(items, "code_verifier");
  // The verifier must be 43 to 128 characters long, and its hash must equal the stored challenge.
  // This shows that the caller is the one who started the authorization.
  if (!verifier || verifier->size() < 43 || verifier->size() > 128 || s256(*verifier) != grant.codeChallenge)
    return tokenError("invalid_grant", "Missing code verifier.");
  // The access token is "test-" and 43 random characters. It is not stored, while the identity
  // token is built from the grant's client and nonce.
  return jsonReply(200, json{{"access_token", "test-" + randomCode().substr(2)},
                             {"expires_in", 3599},
                             {"scope", "openid https://www.googleapis.com/auth/userinfo.email"},
                             {"token_type", "Bearer"},
                             {"id_token", idToken(grant.clientId, grant.nonce)}});
}
