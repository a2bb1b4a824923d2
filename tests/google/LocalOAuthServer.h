#pragma once
// The project's local OAuth server, started for one test from the build's bin folder, and a reader
// of the ID tokens it issues.
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/JSON.h"
#include "sim/google/OAuthServerProcess.h"

// The options are the server's test knobs (--token-reply, --common-name-only).
inline std::unique_ptr<OAuthServerProcess> startLocalOAuthServer(std::vector<std::string> options = {}) {
  return std::make_unique<OAuthServerProcess>(std::string(VOSTRANE_BIN_DIR) + "/vostrane_oauth_server", std::move(options));
}

// The claims of a token the server issued: header.claims. with the claims in URL-safe base64.
// Null when the token has no such shape.
inline json localOAuthServerClaims(const std::string& token) {
  const auto firstDot = token.find('.');
  const auto secondDot = firstDot == std::string::npos ? std::string::npos : token.find('.', firstDot + 1);
  if (secondDot == std::string::npos) return nullptr;
  std::string claims = token.substr(firstDot + 1, secondDot - firstDot - 1);
  std::replace(claims.begin(), claims.end(), '-', '+');
  std::replace(claims.begin(), claims.end(), '_', '/');
  while (claims.size() % 4) claims += '=';
  std::string decoded(claims.size(), '\0');
  const int size = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()), reinterpret_cast<const unsigned char*>(claims.data()),
                                   static_cast<int>(claims.size()));
  if (size < 0) return nullptr;
  decoded.resize(static_cast<std::size_t>(size));
  // The block decoder leaves a zero byte for each padding character after the JSON.
  return json::parse(decoded.substr(0, decoded.rfind('}') + 1), nullptr, false);
}
