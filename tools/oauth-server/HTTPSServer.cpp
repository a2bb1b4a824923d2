#include "tools/oauth-server/HTTPSServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

// What the server keeps of one request while it arrives: the target as the request line had it and
// the body so far.
struct Incoming {
  HTTPSServer::Request request;
  bool headersSeen = false;
};

// Called once per request, with the target before the library splits or decodes it; what it
// returns is the request's context in the calls below.
void* onTarget(void*, const char* target, MHD_Connection*) { return new Incoming{{"", target, ""}}; }

void onCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
  delete static_cast<Incoming*>(*context);
  *context = nullptr;
}

ssize_t readBody(void* reply, std::uint64_t offset, char* buffer, std::size_t capacity) {
  const std::size_t written = static_cast<HTTPSServer::Reply*>(reply)->read(offset, buffer, capacity);
  return written == 0 ? MHD_CONTENT_READER_END_OF_STREAM : static_cast<ssize_t>(written);
}

void freeReply(void* reply) { delete static_cast<HTTPSServer::Reply*>(reply); }

MHD_Result queue(MHD_Connection* connection, HTTPSServer::Reply reply) {
  auto* owned = new HTTPSServer::Reply(std::move(reply));  // the response frees it
  MHD_Response* response =
      MHD_create_response_from_callback(owned->size.value_or(MHD_SIZE_UNKNOWN), 64 * 1024, readBody, owned, freeReply);
  if (!response) {
    delete owned;
    return MHD_NO;
  }
  for (const auto& [name, value] : owned->headers) MHD_add_response_header(response, name.c_str(), value.c_str());
  const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(owned->status), response);
  MHD_destroy_response(response);
  return queued;
}

MHD_Result onRequest(void* server, MHD_Connection* connection, const char*, const char* method, const char*,
                     const char* upload, std::size_t* uploadSize, void** context) {
  auto* incoming = static_cast<Incoming*>(*context);
  if (!incoming) return MHD_NO;
  if (!incoming->headersSeen) {
    incoming->headersSeen = true;
    incoming->request.method = method;
    return MHD_YES;  // the body, if any, comes in the next calls
  }
  if (*uploadSize > 0) {
    incoming->request.body.append(upload, *uploadSize);
    *uploadSize = 0;
    return MHD_YES;
  }
  // No exception may pass through the library's frames: a failing handler is the server's error.
  HTTPSServer::Reply reply;
  try {
    reply = (*static_cast<const HTTPSServer::Handler*>(server))(incoming->request);
  } catch (const std::exception&) {
    reply = HTTPSServer::Reply::text(500, "text/plain; charset=utf-8", "Internal server error\n");
  }
  return queue(connection, std::move(reply));
}

}  // namespace

HTTPSServer::Reply HTTPSServer::Reply::text(int status, const std::string& contentType, std::string body) {
  Reply reply;
  reply.status = status;
  reply.headers = {{"Content-Type", contentType}};
  reply.size = body.size();
  reply.read = [body = std::move(body)](std::uint64_t offset, char* buffer, std::size_t capacity) {
    const std::size_t count = std::min<std::size_t>(capacity, body.size() - offset);
    std::memcpy(buffer, body.data() + offset, count);
    return count;
  };
  return reply;
}

HTTPSServer::HTTPSServer(const std::string& certificatePEM, const std::string& keyPEM, int port, Handler handler)
    : handler_(std::move(handler)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  daemon_ = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_THREAD_PER_CONNECTION | MHD_USE_TLS, 0, nullptr, nullptr,
                             onRequest, &handler_,
                             MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),
                             MHD_OPTION_HTTPS_MEM_CERT, certificatePEM.c_str(),
                             MHD_OPTION_HTTPS_MEM_KEY, keyPEM.c_str(),
                             MHD_OPTION_HTTPS_PRIORITIES, "NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2",
                             MHD_OPTION_URI_LOG_CALLBACK, onTarget, nullptr,
                             MHD_OPTION_NOTIFY_COMPLETED, onCompleted, nullptr,
                             MHD_OPTION_END);
  if (!daemon_) throw std::runtime_error("cannot listen on 127.0.0.1 with TLS");
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info ? info->port : 0;
  if (port_ == 0) {
    MHD_stop_daemon(daemon_);
    throw std::runtime_error("cannot tell the port the server listens on");
  }
}

HTTPSServer::~HTTPSServer() { MHD_stop_daemon(daemon_); }
