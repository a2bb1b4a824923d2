#pragma once
// The device's URL loading state, shared by the URL session and its control face: host mappings,
// extra trusted certificate authorities, the test interceptor, the record of requests sent, and
// what its transfers keep between them (connections, TLS sessions, the trust store). Used from the
// main thread and from the loads' background threads, so it locks.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/dispatch/SerialQueue.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/URLReply.h"
#include "platform/foundation/URLTransfer.h"
#include "platform/foundation/URLTransferCache.h"

class URLSessionState {
 public:
  using Interceptor = std::function<std::optional<URLReply>(const NSURLRequest&)>;

  std::shared_ptr<NSURLSession> session = std::make_shared<NSURLSession>();
  // The session's delegate queue: completions run there one at a time, off the main thread.
  SerialQueue delegateQueue;

  // Later connections to "host:port" go to "address:port"; replaces a mapping of the same host:port.
  void addConnectTo(const std::string& hostAndPort, const std::string& destination);
  void addCertificateAuthority(std::string pem);
  void setInterceptor(Interceptor interceptor);
  std::vector<NSURLRequest> sentRequests() const;

  // One exchange on the calling thread: the interceptor's reply when it gives one, else the network's.
  URLReply load(const NSURLRequest& request);

 private:
  mutable std::mutex mutex_;
  URLTransferSettings settings_;
  Interceptor interceptor_;
  std::vector<NSURLRequest> sent_;
  URLTransferCache transfers_;
};
