/*
 * Performs one blocking HTTP exchange with a fresh curl handle. performURLTransfer turns the
 * request and settings into curl options; while curl runs, the callbacks collect header fields and
 * body bytes in an Exchange on its stack. A curl failure is mapped to a URL error and whatever had
 * been collected is dropped; otherwise the status is added and the reply moved out. An HTTP error
 * status such as 404 counts as an answer, not a failure.
 */
#include "platform/foundation/URLTransfer.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>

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

// The callbacks' shared context. It borrows the settings, which stay valid because the transfer
// blocks until curl is done.
struct Exchange {
  const URLTransferSettings* settings;
  URLReply reply;
};

size_t onBody(char* bytes, size_t size, size_t count, void* user) {
  auto* exchange = static_cast<Exchange*>(user);
  // Curl may deliver a body in several pieces, so each is appended to what came before.
  exchange->reply.body.insert(exchange->reply.body.end(), bytes, bytes + size * count);
  // Curl treats any other count as a write error and aborts the transfer.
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

// Adds the extra certificate authorities to the store curl has already filled with the system's.
CURLcode onTLSContext(CURL*, void* tlsContext, void* user) {
  auto* exchange = static_cast<Exchange*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(tlsContext));
  for (const auto& pem : exchange->settings->certificateAuthorities) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    // One PEM text may hold several certificates; reading goes on until no further one parses.
    while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
      X509_STORE_add_cert(store, certificate);
      // The store holds its own reference, so the one from parsing must be released here.
      X509_free(certificate);
    }
  }
  return CURLE_OK;
}

}  // namespace

URLReply performURLTransfer(const NSURLRequest& request, const URLTransferSettings& settings) {
  static std::once_flag once;
  // Loads can start on several threads at once; the once flag gives curl a single global
  // initialisation, finished before any handle is made.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return URLReply::failure(NSURLErrorUnknown, "The request could not be made.");
  Exchange exchange{&settings, {}};
  CURL* h = curl.get();

  curl_slist* connectTo = nullptr;
  for (const auto& entry : settings.connectTo) connectTo = curl_slist_append(connectTo, entry.c_str());
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.allHTTPHeaderFields()) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  headers = curl_slist_append(headers, "Expect:");  // send the body at once, as the platform does
  // Curl uses these lists without copying them, so the guards must outlive the perform call; they
  // also free the lists on every return.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> connectToGuard(connectTo, curl_slist_free_all);
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headersGuard(headers, curl_slist_free_all);

  curl_easy_setopt(h, CURLOPT_URL, request.URL().absoluteString().c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for timeouts, which is unsafe in a process with several threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROXY, "");  // the environment's proxy settings never apply
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // Seconds become milliseconds: the default 60.0 gives 60000, a limit on the whole exchange.
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutInterval() * 1000));
  curl_easy_setopt(h, CURLOPT_CONNECT_TO, connectTo);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &exchange);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &exchange);
  if (!settings.certificateAuthorities.empty()) {
    curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, onTLSContext);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &exchange);
  }
  const auto& body = request.HTTPBody();
  if (request.HTTPMethod() == "POST") {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // The explicit size lets a body contain zero bytes; without it curl would measure the data as
    // a C string.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body ? body->size() : 0));
    // Curl keeps only the pointer, so the request's body must stay unchanged until the transfer
    // ends. With no body, "" makes an empty POST; a null pointer would make curl ask its read
    // callback for data.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body ? reinterpret_cast<const char*>(body->data()) : "");
  } else if (request.HTTPMethod() != "GET") {
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.HTTPMethod().c_str());
  }

  const CURLcode result = curl_easy_perform(h);
  if (result != CURLE_OK) return failureFor(result);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &exchange.reply.statusCode);
  // The reply is a member of a local, so without the move the headers and body would be copied.
  return std::move(exchange.reply);
}
