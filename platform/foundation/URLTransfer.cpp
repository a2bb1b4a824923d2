#include "platform/foundation/URLTransfer.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

#include "platform/foundation/NSURLError.h"

URLReply URLReply::failure(long code, std::string description) {
  return URLReply{0, {}, {}, makeError(NSURLErrorDomain, code, std::move(description))};
}

namespace {

// Translates curl's result into the codes callers of the platform's session expect; results
// without a case of their own become the unknown error with curl's own text.
URLReply failureFor(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return URLReply::failure(NSURLErrorTimedOut, "The request timed out.");
    case CURLE_PEER_FAILED_VERIFICATION:
      return URLReply::failure(NSURLErrorServerCertificateUntrusted, "The certificate for this server is invalid.");
    case CURLE_SSL_CONNECT_ERROR:
      return URLReply::failure(NSURLErrorSecureConnectionFailed, "A TLS error caused the secure connection to fail.");
    case CURLE_COULDNT_RESOLVE_HOST:
      return URLReply::failure(NSURLErrorCannotFindHost, "A server with the specified hostname could not be found.");
    case CURLE_COULDNT_CONNECT:
      return URLReply::failure(NSURLErrorCannotConnectToHost, "Could not connect to the server.");
    case CURLE_UNSUPPORTED_PROTOCOL:
      return URLReply::failure(NSURLErrorUnsupportedURL, "unsupported URL");
    case CURLE_URL_MALFORMAT:
      return URLReply::failure(NSURLErrorBadURL, "bad URL");
    // These four mean the connection broke during the exchange, unlike the connect and resolve
    // failures above.
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return URLReply::failure(NSURLErrorNetworkConnectionLost, "The network connection was lost.");
    default:
      return URLReply::failure(NSURLErrorUnknown, std::string("The request failed: ") + curl_easy_strerror(code));
  }
}

struct Exchange {
  X509_STORE* trustStore;
  std::string host;  // the URL's host, as the certificate must name it
  URLReply reply;
  bool bodyTooLong = false;
};

size_t onBody(char* bytes, size_t size, size_t count, void* user) {
  auto* exchange = static_cast<Exchange*>(user);
  if (size * count > kURLReplyBodyLimit - exchange->reply.body.size()) {
    exchange->bodyTooLong = true;
    return CURL_WRITEFUNC_ERROR;  // curl stops reading and closes the connection
  }
  exchange->reply.body.insert(exchange->reply.body.end(), bytes, bytes + size * count);
  return size * count;
}

// Curl passes one header line per call, status lines and the closing blank line included; a line
// that has no colon and is not a status line is ignored.
size_t onHeader(char* bytes, size_t size, size_t count, void* user) {
  auto* exchange = static_cast<Exchange*>(user);
  std::string line(bytes, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    exchange->reply.headers.clear();  // a new answer (after "100 Continue") starts afresh
  } else if (const auto colon = line.find(':'); colon != std::string::npos) {
    std::string value = line.substr(colon + 1);
    // Drops the blanks after the colon: "Age:  5" is stored as "Age" and "5". A value of blanks
    // alone becomes empty.
    const auto start = value.find_first_not_of(" \t");
    exchange->reply.headers.emplace_back(line.substr(0, colon), start == std::string::npos ? "" : value.substr(start));
  }
  return size * count;
}

// The URL's host without the brackets of an IPv6 address, read by curl's own URL parser; empty when
// it has none.
std::string hostOf(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  char* host = nullptr;
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
    return "";
  std::string out(host);
  curl_free(host);
  if (out.size() > 2 && out.front() == '[' && out.back() == ']') out = out.substr(1, out.size() - 2);
  return out;
}

// Makes the TLS library itself check the host during the handshake against the subject alternative
// names only: a name or address, never the common name it would otherwise fall back to when the
// certificate has no alternative names. curl's own host check still runs after it.
bool requireHostInAltNames(SSL_CTX* tlsContext, const std::string& host) {
  if (host.empty()) return false;  // an empty name would clear the check instead of setting it
  X509_VERIFY_PARAM* param = SSL_CTX_get0_param(tlsContext);
  X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NEVER_CHECK_SUBJECT);
  if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1) return true;
  return X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) == 1;
}

// Sets the host check and gives a new connection's TLS context the handle's trust store (the
// system's certificate authorities and the extra ones) in place of the empty one curl made.
CURLcode onTLSContext(CURL*, void* tlsContext, void* user) {
  auto* exchange = static_cast<Exchange*>(user);
  if (!requireHostInAltNames(static_cast<SSL_CTX*>(tlsContext), exchange->host)) return CURLE_PEER_FAILED_VERIFICATION;
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(tlsContext), exchange->trustStore);
  return CURLE_OK;
}

}  // namespace

URLReply performURLTransfer(const NSURLRequest& request, const URLTransferSettings& settings, URLTransferCache& cache) {
  URLTransferCache::Handle handle = cache.take(settings.certificateAuthorities);
  if (!handle.curl || !handle.trustStore) return URLReply::failure(NSURLErrorUnknown, "The request could not be made.");
  const std::string url = request.URL().absoluteString();
  Exchange exchange{handle.trustStore.get(), hostOf(url), {}};
  CURL* h = handle.curl.get();

  curl_slist* connectTo = nullptr;
  for (const auto& entry : settings.connectTo) connectTo = curl_slist_append(connectTo, entry.c_str());
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.allHTTPHeaderFields()) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  headers = curl_slist_append(headers, "Expect:");  // send the body at once, as the platform does
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> connectToGuard(connectTo, curl_slist_free_all);
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headersGuard(headers, curl_slist_free_all);

  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROXY, "");  // the environment's proxy settings never apply
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // curl reads no CA file of its own and keeps no store of its own: each new connection's TLS
  // context takes the handle's store, which curl then sets up as one it filled.
  curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(h, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutInterval() * 1000));
  curl_easy_setopt(h, CURLOPT_CONNECT_TO, connectTo);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &exchange);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &exchange);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, onTLSContext);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &exchange);
  const auto& body = request.HTTPBody();
  if (request.HTTPMethod() == "POST") {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body ? body->size() : 0));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body ? reinterpret_cast<const char*>(body->data()) : "");
  } else if (request.HTTPMethod() != "GET") {
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.HTTPMethod().c_str());
  }

  const CURLcode result = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &exchange.reply.statusCode);
  cache.giveBack(std::move(handle));
  if (exchange.bodyTooLong) return URLReply::failure(NSURLErrorDataLengthExceedsMaximum, "resource exceeds maximum size");
  if (result != CURLE_OK) return failureFor(result);
  return std::move(exchange.reply);
}
