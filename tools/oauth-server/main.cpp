// A local HTTPS server playing Google's OAuth 2.0 authorization and token endpoints, for tests and
// demonstrations of the sign-in flow on this machine.
//
// Usage: vostrane_oauth_server --ca-out FILE [--port N]
// Makes a fresh test CA and a server certificate for the Google hosts, writes the CA certificate to
// FILE, listens on 127.0.0.1 and prints one line, "listening 127.0.0.1:PORT". It stops when its
// standard input closes, so it never outlives the program that started it.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "tools/oauth-server/HTTPSServer.h"
#include "tools/oauth-server/OAuthEndpoints.h"
#include "tools/oauth-server/TestCertificates.h"

int main(int argc, char** argv) {
  std::string caOut;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--ca-out" && i + 1 < argc) {
      caOut = argv[++i];
    } else if (arg == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else {
      std::cerr << "usage: vostrane_oauth_server --ca-out FILE [--port N]\n";
      return 2;
    }
  }
  if (caOut.empty()) {
    std::cerr << "vostrane_oauth_server: --ca-out FILE is required\n";
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);
  try {
    TestCertificates certificates({"accounts.google.com", "oauth2.googleapis.com", "localhost"});
    {
      std::ofstream file(caOut, std::ios::binary | std::ios::trunc);
      file << certificates.certificateAuthorityPEM();
      if (!file) throw std::runtime_error("cannot write " + caOut);
    }
    OAuthEndpoints endpoints;
    HTTPSServer server(certificates, port, [&](const HTTPRequest& request) { return endpoints.handle(request); });
    std::thread serving([&] { server.serve(); });
    std::cout << "listening 127.0.0.1:" << server.port() << std::endl;
    char buffer[256];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    server.stop();
    serving.join();
  } catch (const std::exception& e) {
    std::cerr << "vostrane_oauth_server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
