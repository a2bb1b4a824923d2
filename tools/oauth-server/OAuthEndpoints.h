#pragma once
// A stand-in for Google's OAuth 2.0 endpoints, for tests and demonstrations on this machine: the
// authorization endpoint signs in a fixed test user at once and redirects back to the app with a
// code; the token endpoint checks the code, the client, the redirect URI and the PKCE verifier
// (RFC 7636, S256) and answers with an ID token for the test user carrying the request's nonce.
// Codes are single-use. Both read their parameters with a form decoder of their own, never with the
// app's URL code, so that a fault in that code cannot hide itself. Nothing it receives or issues is
// ever logged.
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

#include "platform/foundation/JSON.h"
#include "tools/oauth-server/HTTPSServer.h"

class OAuthEndpoints {
 public:
  // How the token endpoint sends its replies, for testing a client's limits: as they are, padded
  // with trailing spaces (the same JSON) to at least paddedSize bytes, or as a chunked body that
  // never ends.
  struct TokenReply {
    std::size_t paddedSize = 0;
    bool endless = false;
  };

  explicit OAuthEndpoints(TokenReply tokenReply) : tokenReply_(tokenReply) {}

  // Answers GET /o/oauth2/v2/auth and POST /token; any other path is not found, another method on
  // them not allowed. Safe to call from several threads at once.
  HTTPSServer::Reply handle(const HTTPSServer::Request& request);

 private:
  struct Grant {
    std::string clientId;
    std::string redirectURI;
    std::string codeChallenge;
    std::string nonce;
  };

  HTTPSServer::Reply authorize(const std::string& query);
  HTTPSServer::Reply token(const std::string& body);
  HTTPSServer::Reply tokenReply(int status, const json& body) const;

  const TokenReply tokenReply_;
  std::mutex mutex_;
  std::map<std::string, Grant> grants_;  // by code
};
