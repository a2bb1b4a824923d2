#pragma once
// An HTTPS server on 127.0.0.1 over libmicrohttpd (TLS through GnuTLS), with one thread per
// connection; connections stay open between requests. Each request reaches the handler with its
// target exactly as the client sent it (any RFC 3986 target: the server reads no parameters) and
// its body whole. It serves from construction until it is destroyed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct MHD_Daemon;

class HTTPSServer {
 public:
  struct Request {
    std::string method;
    std::string target;  // the path and query as sent, undecoded
    std::string body;
  };

  struct Reply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    // The body's length, or none for a chunked body that lasts as long as read gives bytes.
    std::optional<std::uint64_t> size;
    // Fills the buffer with the body's bytes from offset on and says how many it wrote; for a body of
    // a known size it must write at least one byte while offset is below the size.
    std::function<std::size_t(std::uint64_t offset, char* buffer, std::size_t capacity)> read;

    // A whole body given at once.
    static Reply text(int status, const std::string& contentType, std::string body);
  };

  using Handler = std::function<Reply(const Request&)>;

  // Listens on 127.0.0.1:port (0: any free port) with the certificate and key given as PEM text, TLS
  // 1.2 at least. Throws std::runtime_error when it cannot. The handler runs on the connections'
  // threads, several at once.
  HTTPSServer(const std::string& certificatePEM, const std::string& keyPEM, int port, Handler handler);
  ~HTTPSServer();
  HTTPSServer(const HTTPSServer&) = delete;
  HTTPSServer& operator=(const HTTPSServer&) = delete;

  int port() const { return port_; }

 private:
  Handler handler_;
  MHD_Daemon* daemon_ = nullptr;
  int port_ = 0;
};
