/*
 * Answers HTTPS requests on the loopback address, one connection after another. The constructor
 * prepares TLS, the listening socket and a pipe; serve then waits on both descriptors and passes
 * each accepted connection to handle, which does the handshake, reads one request, calls the
 * handler and writes its response. stop wakes serve through the pipe. The destructor closes the
 * descriptors serve waits on, so serve must have returned by then.
 */
#include "tools/oauth-server/HTTPSServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

// Compared before each read, so the buffer can pass it by one read at most: 65536 + 4096 = 69632
// bytes.
constexpr std::size_t kMaxHeader = 64 * 1024;
constexpr std::size_t kMaxBody = 1024 * 1024;

const char* reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    default: return "Status";
  }
}

// Reads one request; false when the client sent none or an unreadable one.
bool readRequest(SSL* ssl, HTTPRequest& request) {
  std::string data;
  char buffer[4096];
  std::size_t headerEnd;
  // Searches all the data again after each read, so a blank line split between two reads is still
  // found.
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    if (data.size() > kMaxHeader) return false;
    const int n = SSL_read(ssl, buffer, sizeof buffer);
    if (n <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  const std::string head = data.substr(0, headerEnd);
  // The last read may have gone past the header; those bytes are the start of the body.
  std::string body = data.substr(headerEnd + 4);

  std::size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const auto firstSpace = requestLine.find(' ');
  const auto secondSpace = requestLine.find(' ', firstSpace + 1);
  // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the two characters from 4.
  // The version after the second space is not looked at.
  if (firstSpace == std::string::npos || secondSpace == std::string::npos) return false;
  request.method = requestLine.substr(0, firstSpace);
  request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  // The header was cut before its final line break, so the last field has none and ends the loop.
  // Lines without a colon are skipped.
  while (lineEnd != std::string::npos) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const auto valueStart = line.find_first_not_of(" \t", colon + 1);
    request.headers.emplace_back(line.substr(0, colon), valueStart == std::string::npos ? "" : line.substr(valueStart));
  }

  // Without a Content-Length the body counts as empty.
  std::size_t length = 0;
  if (auto field = findHTTPHeaderField(request.headers, "Content-Length")) {
    try {
      length = std::stoul(*field);
    } catch (const std::exception&) {
      return false;
    }
  }
  // Checked before reading on, so a large declared length is refused without collecting the body.
  if (length > kMaxBody) return false;
  while (body.size() < length) {
    const int n = SSL_read(ssl, buffer, sizeof buffer);
    if (n <= 0) return false;
    body.append(buffer, static_cast<std::size_t>(n));
  }
  // Drops bytes beyond the declared length; the connection serves no second request that could use
  // them.
  body.resize(length);
  request.body = std::move(body);
  return true;
}

// Adds Content-Length and Connection itself, so handlers leave both out of their headers.
void writeResponse(SSL* ssl, const HTTPResponse& response) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
  for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
  out += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n" + response.body;
  SSL_write(ssl, out.data(), static_cast<int>(out.size()));
}

}  // namespace

HTTPSServer::HTTPSServer(const TestCertificates& certificates, int port, Handler handler) : handler_(std::move(handler)) {
  tls_ = SSL_CTX_new(TLS_server_method());
  if (!tls_ || SSL_CTX_set_min_proto_version(tls_, TLS1_2_VERSION) != 1 ||
      SSL_CTX_use_certificate(tls_, certificates.serverCertificate()) != 1 ||
      SSL_CTX_use_PrivateKey(tls_, certificates.serverKey()) != 1)
    throw std::runtime_error("cannot set up TLS");

  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  const int yes = 1;
  // Lets a restarted server bind a fixed port while connections of the previous run still linger
  // in the system.
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 16) != 0)
    throw std::runtime_error(std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno));
  // Port 0 makes the system choose at bind, so the actual number has to be read back.
  socklen_t size = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  if (pipe2(stopPipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
}

HTTPSServer::~HTTPSServer() {
  for (int fd : {listener_, stopPipe_[0], stopPipe_[1]})
    if (fd >= 0) close(fd);
  SSL_CTX_free(tls_);
}

// The byte is never read back, so the pipe stays readable and a serve call that starts after stop
// returns as well.
void HTTPSServer::stop() {
  const char byte = 0;
  [[maybe_unused]] auto written = write(stopPipe_[1], &byte, 1);
}

void HTTPSServer::serve() {
  for (;;) {
    // There is no timeout, so without a new connection only the pipe ends the wait.
    pollfd fds[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before accepting, so a stop wins over a connection that is waiting at the same
    // moment.
    if (fds[1].revents) return;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    // The client may have gone between poll and accept; the loop simply waits again.
    if (connection < 0) continue;
    handle(connection);
    close(connection);
  }
}

void HTTPSServer::handle(int connection) {
  // A client that stalls is given up on, so the next one is served.
  timeval timeout{5, 0};
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  SSL* ssl = SSL_new(tls_);
  SSL_set_fd(ssl, connection);
  HTTPRequest request;
  // A client that does not trust the certificate ends the handshake here.
  if (SSL_accept(ssl) == 1 && readRequest(ssl, request)) {
    writeResponse(ssl, handler_(request));
    SSL_shutdown(ssl);
  }
  // Frees the TLS state but leaves the socket open, as SSL_set_fd does not hand over ownership;
  // serve closes it.
  SSL_free(ssl);
}
