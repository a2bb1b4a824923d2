// A local HTTPS server playing Google's OAuth 2.0 authorization and token endpoints, for tests and
// demonstrations of the sign-in flow on this machine.
//
// Usage: vostrane_oauth_server --ca-out FILE [--port N] [--token-reply SIZE|endless] [--common-name-only]
// Makes a fresh test CA and a server certificate for the Google hosts, writes the CA certificate to
// FILE, listens on 127.0.0.1 and prints one line, "listening 127.0.0.1:PORT". It stops when its
// standard input closes, so it never outlives the program that started it.
// Test knobs: --token-reply pads every token reply to at least SIZE bytes, or makes it a chunked
// body that never ends; --common-name-only names the hosts in the certificate's common name only
// (the first host, with no subject alternative names).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/oauth-server/HTTPSServer.h"
#include "tools/oauth-server/OAuthEndpoints.h"
#include "tools/oauth-server/TestCertificates.h"

namespace {

constexpr const char* kUsage =
    "usage: vostrane_oauth_server --ca-out FILE [--port N] [--token-reply SIZE|endless] [--common-name-only]\n";

bool readTokenReply(const std::string& text, OAuthEndpoints::TokenReply& reply) {
  if (text == "endless") {
    reply.endless = true;
    return true;
  }
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 12) return false;
  reply.paddedSize = std::stoull(text);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string caOut;
  int port = 0;
  OAuthEndpoints::TokenReply tokenReply;
  auto hostNames = TestCertificates::HostNames::altNames;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--ca-out" && i + 1 < argc) {
      caOut = argv[++i];
    } else if (arg == "--port" && i + 1 < argc && std::atoi(argv[i + 1]) >= 0 && std::atoi(argv[i + 1]) <= 65535) {
      port = std::atoi(argv[++i]);
    } else if (arg == "--token-reply" && i + 1 < argc && readTokenReply(argv[i + 1], tokenReply)) {
      ++i;
    } else if (arg == "--common-name-only") {
      hostNames = TestCertificates::HostNames::commonNameOnly;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (caOut.empty()) {
    std::cerr << "vostrane_oauth_server: --ca-out FILE is required\n";
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);
  try {
    TestCertificates certificates({"accounts.google.com", "oauth2.googleapis.com", "localhost"}, hostNames);
    {
      std::ofstream file(caOut, std::ios::binary | std::ios::trunc);
      file << certificates.certificateAuthorityPEM();
      if (!file) throw std::runtime_error("cannot write " + caOut);
    }
    OAuthEndpoints endpoints(tokenReply);
    HTTPSServer server(certificates.serverCertificatePEM(), certificates.serverKeyPEM(), port,
                       [&](const HTTPSServer::Request& request) { return endpoints.handle(request); });
    std::cout << "listening 127.0.0.1:" << server.port() << std::endl;
    char buffer[256];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
  } catch (const std::exception& e) {
    std::cerr << "vostrane_oauth_server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
