#pragma once
// Control face of the URL session, for tests and the device host: send a host's requests to a local
// server, trust its test certificate authority, answer requests without a socket, see what was sent.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/URLReply.h"

class NSURLSessionControl {
 public:
  // Later connections to host:port go to address:toPort, replacing an earlier mapping of host:port;
  // TLS still checks the certificate against the host name.
  static void mapHost(const std::string& host, int port, const std::string& address, int toPort);
  // Trusts the CA certificates of a PEM file for later HTTPS loads, beside the system's. False, and
  // nothing trusted, when the file cannot be read or holds no certificate.
  static bool trustCertificateAuthorityFile(const std::string& path);
  // Test hook: the interceptor sees every request first, on the load's thread; a reply it gives is
  // the answer and nothing goes to the network. Empty to remove.
  using Interceptor = std::function<std::optional<URLReply>(const NSURLRequest&)>;
  static void setInterceptorForTesting(Interceptor interceptor);
  // Every request the session sent, in order.
  static std::vector<NSURLRequest> sentRequests();
  // One exchange on the calling thread, as the system browser makes it (no redirect followed). It
  // blocks, so it is for background threads only.
  static URLReply loadWithoutFollowingRedirects(const NSURLRequest& request);
};
