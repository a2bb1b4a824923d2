#include "platform/foundation/NSURLSessionControl.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/PlatformContext.h"
#include "platform/foundation/URLSessionState.h"

namespace {
URLSessionState& state() { return PlatformContext::current().service<URLSessionState>(); }
}  // namespace

void NSURLSessionControl::mapHost(const std::string& host, int port, const std::string& address, int toPort) {
  const bool ipv6 = address.find(':') != std::string::npos && address.front() != '[';
  state().addConnectTo(host + ":" + std::to_string(port), (ipv6 ? "[" + address + "]" : address) + ":" + std::to_string(toPort));
}

bool NSURLSessionControl::trustCertificateAuthorityFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::stringstream text;
  text << file.rdbuf();
  const std::string pem = text.str();
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  // Parsing the first certificate only proves that the file holds one; the whole text is stored,
  // and each transfer parses it again.
  X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
  if (!certificate) return false;
  X509_free(certificate);
  state().addCertificateAuthority(pem);
  return true;
}

void NSURLSessionControl::setInterceptorForTesting(Interceptor interceptor) { state().setInterceptor(std::move(interceptor)); }

std::vector<NSURLRequest> NSURLSessionControl::sentRequests() { return state().sentRequests(); }

URLReply NSURLSessionControl::loadWithoutFollowingRedirects(const NSURLRequest& request) { return state().load(request); }
