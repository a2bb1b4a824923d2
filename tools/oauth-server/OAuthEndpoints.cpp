#include "tools/oauth-server/OAuthEndpoints.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const std::string kClientSuffix = ".apps.googleusercontent.com";
const std::string kAuthorizePath = "/o/oauth2/v2/auth";
const std::string kTokenPath = "/token";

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

// A query's or a form body's items in order: names and values, none for an item without "=".
using Items = std::vector<std::pair<std::string, std::optional<std::string>>>;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "+" as a space and "%XX" as that byte; a "%" without two hexadecimal digits after it stands for
// itself.
std::string formDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Reads a query or a form body as application/x-www-form-urlencoded: split at "&" (empty pieces
// skipped), each name and value at its first "=", both decoded.
Items formItems(std::string_view text) {
  Items items;
  while (!text.empty()) {
    const auto amp = text.find('&');
    const std::string_view piece = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    if (piece.empty()) continue;
    const auto equals = piece.find('=');
    if (equals == std::string_view::npos)
      items.emplace_back(formDecoded(piece), std::nullopt);
    else
      items.emplace_back(formDecoded(piece.substr(0, equals)), formDecoded(piece.substr(equals + 1)));
  }
  return items;
}

// The first item of that name, as the endpoints read parameters.
std::optional<std::string> item(const Items& items, const std::string& name) {
  for (const auto& [itemName, value] : items)
    if (itemName == name) return value;
  return std::nullopt;
}

// Every byte but the unreserved characters of RFC 3986 as "%XX".
std::string percentEncoded(const std::string& text) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ).
bool isScheme(const std::string& text) {
  const auto allowed = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
  return !text.empty() && std::isalpha(static_cast<unsigned char>(text.front())) && std::all_of(text.begin(), text.end(), allowed);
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

HTTPSServer::Reply page(int status, const std::string& text) {
  return HTTPSServer::Reply::text(status, "text/html; charset=utf-8", "<!doctype html><title>" + text + "</title><p>" + text + "\n");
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

}  // namespace

HTTPSServer::Reply OAuthEndpoints::handle(const HTTPSServer::Request& request) {
  const auto question = request.target.find('?');
  const std::string path = request.target.substr(0, question);
  const std::string query = question == std::string::npos ? "" : request.target.substr(question + 1);
  if (path == kAuthorizePath) return request.method == "GET" ? authorize(query) : page(405, "Method not allowed");
  if (path == kTokenPath) return request.method == "POST" ? token(request.body) : page(405, "Method not allowed");
  return page(404, "Not found");
}

HTTPSServer::Reply OAuthEndpoints::authorize(const std::string& query) {
  const auto items = formItems(query);
  const auto clientId = item(items, "client_id");
  const auto redirectURI = item(items, "redirect_uri");
  const auto challenge = item(items, "code_challenge");
  const auto state = item(items, "state");
  const auto scope = item(items, "scope");
  if (!clientId || !endsWith(*clientId, kClientSuffix)) return page(400, "Error 400: invalid_client");
  const std::string scheme = reversedClientId(*clientId);
  if (!redirectURI || *redirectURI != scheme + ":/oauth2redirect") return page(400, "Error 400: redirect_uri_mismatch");
  if (item(items, "response_type") != "code" || item(items, "code_challenge_method") != "S256" || !challenge ||
      challenge->size() != 43 || !scope || scope->find("openid") == std::string::npos)
    return page(400, "Error 400: invalid_request");

  // A client identifier can make a redirect URI that is no URL at all: refused, before any grant.
  if (!isScheme(scheme)) return page(400, "Error 400: invalid_request");
  const std::string code = randomCode();
  {
    std::lock_guard lock(mutex_);
    grants_[code] = Grant{*clientId, *redirectURI, *challenge, item(items, "nonce").value_or("")};
  }
  std::string back = *redirectURI + "?";
  if (state) back += "state=" + percentEncoded(*state) + "&";
  back += "code=" + percentEncoded(code) + "&scope=email%20openid";
  HTTPSServer::Reply reply = HTTPSServer::Reply::text(302, "text/html; charset=utf-8", "");
  reply.headers.emplace_back("Location", back);
  return reply;
}

HTTPSServer::Reply OAuthEndpoints::token(const std::string& body) {
  const auto items = formItems(body);
  const auto error = [&](const std::string& error, const std::string& description) {
    return tokenReply(400, json{{"error", error}, {"error_description", description}});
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
  return tokenReply(200, json{{"access_token", "test-" + randomCode().substr(2)},
                              {"expires_in", 3599},
                              {"scope", "openid https://www.googleapis.com/auth/userinfo.email"},
                              {"token_type", "Bearer"},
                              {"id_token", idToken(grant.clientId, grant.nonce)}});
}

HTTPSServer::Reply OAuthEndpoints::tokenReply(int status, const json& body) const {
  HTTPSServer::Reply reply;
  reply.status = status;
  reply.headers = {{"Content-Type", "application/json; charset=utf-8"}};
  if (tokenReply_.endless) {
    // An ID token whose characters never stop coming, 64 KiB at a time, until the client goes.
    reply.read = [](std::uint64_t offset, char* buffer, std::size_t capacity) {
      static const std::string start = "{\"id_token\":\"";
      const std::size_t count = offset < start.size() ? std::min(capacity, start.size() - offset) : capacity;
      if (offset < start.size())
        std::memcpy(buffer, start.data() + offset, count);
      else
        std::memset(buffer, 'A', count);
      return count;
    };
    return reply;
  }
  // Padded with spaces as the client reads them, so that a reply of any size costs the server no
  // memory.
  std::string text = body.dump();
  reply.size = std::max(text.size(), tokenReply_.paddedSize);
  reply.read = [text = std::move(text), size = *reply.size](std::uint64_t offset, char* buffer, std::size_t capacity) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, size - offset));
    for (std::size_t i = 0; i < count; ++i) buffer[i] = offset + i < text.size() ? text[offset + i] : ' ';
    return count;
  };
  return reply;
}
