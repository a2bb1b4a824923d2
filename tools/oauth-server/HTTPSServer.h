#pragma once
// A small HTTPS/1.1 server on the loopback address: one connection at a time, one request per
// connection, answered by a handler.
#include <openssl/ssl.h>

#include <functional>
#include <string>

#include "platform/foundation/NSURLRequest.h"
#include "tools/oauth-server/TestCertificates.h"

struct HTTPRequest {
  std::string method;
  std::string target;  // path and query, as sent
  HTTPHeaderFields headers;
  std::string body;
};

struct HTTPResponse {
  int status = 200;
  HTTPHeaderFields headers;
  std::string body;
};

class HTTPSServer {
 public:
  using Handler = std::function<HTTPResponse(const HTTPRequest&)>;

  // Listens on 127.0.0.1 at the port (0: one the system picks).
  HTTPSServer(const TestCertificates& certificates, int port, Handler handler);
  ~HTTPSServer();

  int port() const { return port_; }
  // Answers connections until stop is called (from another thread).
  void serve();
  void stop();

 private:
  void handle(int connection);

  SSL_CTX* tls_ = nullptr;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  int port_ = 0;
  Handler handler_;
};
