#pragma once
// A stand-in for Google's OAuth 2.0 endpoints, for tests and demonstrations on this machine: the
// authorization endpoint signs in a fixed test user at once and redirects back to the app with a
// code; the token endpoint checks the code, the client, the redirect URI and the PKCE verifier
// (RFC 7636, S256) and answers with an ID token for the test user carrying the request's nonce.
// Codes are single-use. Nothing it receives or issues is ever logged.
#include <map>
#include <mutex>
#include <string>

#include "tools/oauth-server/HTTPSServer.h"

class OAuthEndpoints {
 public:
  HTTPResponse handle(const HTTPRequest& request);

 private:
  struct Grant {
    std::string clientId;
    std::string redirectURI;
    std::string codeChallenge;
    std::string nonce;
  };

  HTTPResponse authorize(const std::string& query);
  HTTPResponse token(const HTTPRequest& request);

  std::mutex mutex_;
  std::map<std::string, Grant> grants_;  // by code
};
