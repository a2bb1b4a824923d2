#include "tools/oauth-server/OAuthEndpoints.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/foundation/NSURLComponents.h"

namespace {

const std::string kClientSuffix = ".apps.googleusercontent.com";
const std::string kAuthorizePath = "/o/oauth2/v2/auth";
const std::string kTokenPath = "/token";

std::string base64URL(const unsigned char* bytes, std::size_t size) {
  std::string out(4 * ((size + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(size));
  out.resize(static_cast<std::size_t>(written));
  for (char& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
  out.erase(std::remove(out.begin(), out.end(), '='), out.end());
  return out;
}

std::string base64URL(const std::string& text) { return base64URL(reinterpret_cast<const unsigned char*>(text.data()), text.size()); }

std::string randomCode() {
  unsigned char bytes[32];
  RAND_bytes(bytes, sizeof bytes);
  return "4/" + base64URL(bytes, sizeof bytes);
}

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
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void page(httplib::Response& response, int status, const std::string& text) {
  response.status = status;
  response.set_content("<!doctype html><title>" + text + "</title><p>" + text + "\n", "text/html; charset=utf-8");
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

void OAuthEndpoints::serveOn(httplib::Server& server) {
  server.Get(kAuthorizePath, [this](const httplib::Request& request, httplib::Response& response) { authorize(request, response); });
  server.Post(kTokenPath, [this](const httplib::Request& request, httplib::Response& response) { token(request, response); });
  const auto notAllowed = [](const httplib::Request&, httplib::Response& response) { page(response, 405, "Method not allowed"); };
  server.Post(kAuthorizePath, notAllowed);
  server.Get(kTokenPath, notAllowed);
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.status == 404 && response.body.empty()) page(response, 404, "Not found");
  });
}

void OAuthEndpoints::authorize(const httplib::Request& request, httplib::Response& response) {
  const auto question = request.target.find('?');
  const auto items = itemsOf(question == std::string::npos ? "" : request.target.substr(question + 1));
  const auto clientId = item(items, "client_id");
  const auto redirectURI = item(items, "redirect_uri");
  const auto challenge = item(items, "code_challenge");
  const auto state = item(items, "state");
  const auto scope = item(items, "scope");
  if (!clientId || !endsWith(*clientId, kClientSuffix)) return page(response, 400, "Error 400: invalid_client");
  if (!redirectURI || *redirectURI != reversedClientId(*clientId) + ":/oauth2redirect")
    return page(response, 400, "Error 400: redirect_uri_mismatch");
  if (item(items, "response_type") != "code" || item(items, "code_challenge_method") != "S256" || !challenge ||
      challenge->size() != 43 || !scope || scope->find("openid") == std::string::npos)
    return page(response, 400, "Error 400: invalid_request");

  // A client identifier can make a redirect URI that is no URL at all: refused, before any grant.
  auto back = NSURLComponents::componentsWithString(*redirectURI);
  if (!back) return page(response, 400, "Error 400: invalid_request");
  const std::string code = randomCode();
  {
    std::lock_guard lock(mutex_);
    grants_[code] = Grant{*clientId, *redirectURI, *challenge, item(items, "nonce").value_or("")};
  }
  std::vector<NSURLQueryItem> answer;
  if (state) answer.push_back({"state", *state});
  answer.push_back({"code", code});
  answer.push_back({"scope", "email openid"});
  back->setQueryItems(answer);
  response.set_redirect(back->string());
}

void OAuthEndpoints::token(const httplib::Request& request, httplib::Response& response) {
  const auto items = itemsOf(formQuery(request.body));
  const auto error = [&](const std::string& error, const std::string& description) {
    sendTokenReply(response, 400, json{{"error", error}, {"error_description", description}});
  };
  if (item(items, "grant_type") != "authorization_code") return error("unsupported_grant_type", "Invalid grant_type.");
  const auto code = item(items, "code");
  Grant grant;
  {
    std::lock_guard lock(mutex_);
    auto it = code ? grants_.find(*code) : grants_.end();
    if (it == grants_.end()) return error("invalid_grant", "Malformed auth code.");
    grant = it->second;
    grants_.erase(it);
  }
  if (item(items, "client_id") != grant.clientId) return error("invalid_client", "The OAuth client was not found.");
  if (item(items, "redirect_uri") != grant.redirectURI) return error("invalid_grant", "Bad Request");
  const auto verifier = item(items, "code_verifier");
  if (!verifier || verifier->size() < 43 || verifier->size() > 128 || s256(*verifier) != grant.codeChallenge)
    return error("invalid_grant", "Missing code verifier.");
  sendTokenReply(response, 200,
                 json{{"access_token", "test-" + randomCode().substr(2)},
                      {"expires_in", 3599},
                      {"scope", "openid https://www.googleapis.com/auth/userinfo.email"},
                      {"token_type", "Bearer"},
                      {"id_token", idToken(grant.clientId, grant.nonce)}});
}

void OAuthEndpoints::sendTokenReply(httplib::Response& response, int status, const json& body) const {
  const std::string type = "application/json; charset=utf-8";
  response.status = status;
  if (tokenReply_.endless) {
    // An ID token whose characters never stop coming, 64 KiB at a time, until the client goes.
    response.set_chunked_content_provider(type, [](std::size_t offset, httplib::DataSink& sink) {
      static const std::string start = "{\"id_token\":\"";
      static const std::string more(64 * 1024, 'A');
      return offset == 0 ? sink.write(start.data(), start.size()) : sink.write(more.data(), more.size());
    });
    return;
  }
  // Padded with spaces, 64 KiB at a time, so that a reply of any size costs the server no memory.
  std::string text = body.dump();
  const std::size_t size = std::max(text.size(), tokenReply_.paddedSize);
  response.set_content_provider(size, type, [text = std::move(text)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
    static const std::string spaces(64 * 1024, ' ');
    if (offset < text.size()) return sink.write(text.data() + offset, std::min(length, text.size() - offset));
    return sink.write(spaces.data(), std::min(length, spaces.size()));
  });
}
