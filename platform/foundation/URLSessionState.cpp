#include "platform/foundation/URLSessionState.h"

void URLSessionState::addConnectTo(const std::string& hostAndPort, const std::string& destination) {
  std::lock_guard lock(mutex_);
  // curl takes the first entry that matches, so a later mapping of the same host and port replaces
  // the earlier one.
  const std::string prefix = hostAndPort + ":";
  std::erase_if(settings_.connectTo, [&](const std::string& entry) { return entry.rfind(prefix, 0) == 0; });
  settings_.connectTo.push_back(prefix + destination);
}

void URLSessionState::addCertificateAuthority(std::string pem) {
  std::lock_guard lock(mutex_);
  settings_.certificateAuthorities.push_back(std::move(pem));
}

void URLSessionState::setInterceptor(Interceptor interceptor) {
  std::lock_guard lock(mutex_);
  interceptor_ = std::move(interceptor);
}

std::vector<NSURLRequest> URLSessionState::sentRequests() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

URLReply URLSessionState::load(const NSURLRequest& request) {
  URLTransferSettings settings;
  Interceptor interceptor;
  {
    std::lock_guard lock(mutex_);
    sent_.push_back(request);
    settings = settings_;
    interceptor = interceptor_;
  }
  if (interceptor) {
    if (auto reply = interceptor(request)) return *reply;
  }
  return performURLTransfer(request, settings, transfers_);
}
