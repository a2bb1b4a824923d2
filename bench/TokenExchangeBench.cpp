// A token exchange against the local OAuth server, repeated: through the device's URL session as
// the sign-in plugin makes it (a data task: its load on a background thread, its completion on the
// session's queue), through the session's loading alone on the calling thread (as the system
// browser's loads go), and, in the same run, as a bare libcurl request reusing one handle. Each
// posts the same form with a fresh code, got outside the timing, and checks the reply; the ratios to
// the bare request show what the session's transfer and its threads add. Informative only: nothing
// fails.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/PlatformContext.h"
#include "platform/foundation/NSHTTPURLResponse.h"
#include "platform/foundation/NSMutableURLRequest.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/NSURLSessionControl.h"
#include "platform/foundation/NSURLSessionDataTask.h"
#include "sim/google/OAuthServerProcess.h"

namespace {

const std::string kClientId = "123-abc.apps.googleusercontent.com";
const std::string kRedirectURI = "com.googleusercontent.apps.123-abc:/oauth2redirect";
// RFC 7636, Appendix B.
const std::string kVerifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
const std::string kChallenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";

using Curl = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

size_t collect(char* bytes, size_t size, size_t count, void* text) {
  static_cast<std::string*>(text)->append(bytes, size * count);
  return size * count;
}

// A handle to the server, trusting its CA, reaching both Google hosts there.
Curl handleTo(const OAuthServerProcess& server, curl_slist* connectTo) {
  Curl curl(curl_easy_init(), curl_easy_cleanup);
  curl_easy_setopt(curl.get(), CURLOPT_CAINFO, server.certificateAuthorityFile().c_str());
  curl_easy_setopt(curl.get(), CURLOPT_CONNECT_TO, connectTo);
  curl_easy_setopt(curl.get(), CURLOPT_PROXY, "");
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  return curl;
}

// The hosts of both endpoints sent to the server, as a list libcurl takes.
std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> connectTo(const OAuthServerProcess& server) {
  curl_slist* list = nullptr;
  for (const char* host : {"accounts.google.com", "oauth2.googleapis.com"})
    list = curl_slist_append(list, (std::string(host) + ":443:127.0.0.1:" + std::to_string(server.port())).c_str());
  return {list, curl_slist_free_all};
}

// A fresh authorization code from the authorization endpoint's redirect; none when it gave none.
std::optional<std::string> authorizationCode(CURL* curl) {
  const std::string url = "https://accounts.google.com/o/oauth2/v2/auth?client_id=" + kClientId + "&redirect_uri=" + kRedirectURI +
                          "&response_type=code&scope=openid%20email&code_challenge=" + kChallenge +
                          "&code_challenge_method=S256&state=s&nonce=n";
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  char* location = nullptr;
  if (curl_easy_perform(curl) != CURLE_OK || curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
    return std::nullopt;
  const std::string redirect = location;
  const auto start = redirect.find("code=");
  if (start == std::string::npos) return std::nullopt;
  const std::string encoded = redirect.substr(start + 5, redirect.find('&', start) - start - 5);
  char* decoded = curl_easy_unescape(curl, encoded.c_str(), static_cast<int>(encoded.size()), nullptr);
  std::string code = decoded ? decoded : "";
  curl_free(decoded);
  return code;
}

// The local server, started beside the benchmark; none, and the benchmark skipped, when it cannot.
std::unique_ptr<OAuthServerProcess> startServer(benchmark::State& state) {
  try {
    return std::make_unique<OAuthServerProcess>(OAuthServerProcess::programBesideExecutable());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

// The token request's form, as the sign-in plugin writes it.
std::string tokenForm(const std::string& code) {
  std::unique_ptr<char, decltype(&curl_free)> escaped(curl_easy_escape(nullptr, code.c_str(), static_cast<int>(code.size())), curl_free);
  return "code=" + std::string(escaped.get()) + "&client_id=" + kClientId + "&redirect_uri=" + kRedirectURI +
         "&grant_type=authorization_code&code_verifier=" + kVerifier;
}

void deviceTokenExchange(benchmark::State& state, bool dataTask) {
  PlatformContext context;
  context.recorder().setCapturing(false);
  const auto server = startServer(state);
  if (!server) return;
  server->serveGoogleHosts(true);
  const auto hosts = connectTo(*server);
  const Curl codes = handleTo(*server, hosts.get());
  for (auto _ : state) {
    state.PauseTiming();
    const auto code = authorizationCode(codes.get());
    if (!code) return state.SkipWithError("no authorization code");
    auto request = NSMutableURLRequest::requestWithURLCachePolicyTimeoutInterval(
        *NSURL::URLWithString("https://oauth2.googleapis.com/token"), NSURLRequestCachePolicy::UseProtocolCachePolicy, 60);
    request.setHTTPMethod("POST");
    request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
    request.setHTTPBody(dataFromString(tokenForm(*code)));
    state.ResumeTiming();
    long status = 0;
    std::size_t size = 0;
    if (dataTask) {
      NSURLSession::sharedSession()
          ->dataTaskWithRequestCompletionHandler(request,
                                                 [&](std::optional<Data> data, std::shared_ptr<const NSURLResponse> response, ErrorPtr) {
                                                   auto http = std::dynamic_pointer_cast<const NSHTTPURLResponse>(response);
                                                   status = http ? http->statusCode() : 0;
                                                   size = data ? data->size() : 0;
                                                 })
          ->resume();
      context.mainRunLoop().runUntilIdle();
    } else {
      const URLReply reply = NSURLSessionControl::loadWithoutFollowingRedirects(request);
      status = reply.statusCode;
      size = reply.body.size();
    }
    if (status != 200 || size == 0) return state.SkipWithError("the exchange failed");
  }
}

void bareCurlTokenExchange(benchmark::State& state) {
  const auto server = startServer(state);
  if (!server) return;
  const auto hosts = connectTo(*server);
  const Curl codes = handleTo(*server, hosts.get());
  const Curl exchange = handleTo(*server, hosts.get());
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headersGuard(headers, curl_slist_free_all);
  std::string body;
  curl_easy_setopt(exchange.get(), CURLOPT_URL, "https://oauth2.googleapis.com/token");
  curl_easy_setopt(exchange.get(), CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(exchange.get(), CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(exchange.get(), CURLOPT_WRITEDATA, &body);
  for (auto _ : state) {
    state.PauseTiming();
    const auto code = authorizationCode(codes.get());
    if (!code) return state.SkipWithError("no authorization code");
    const std::string form = tokenForm(*code);
    body.clear();
    state.ResumeTiming();
    curl_easy_setopt(exchange.get(), CURLOPT_COPYPOSTFIELDS, form.c_str());
    long status = 0;
    if (curl_easy_perform(exchange.get()) != CURLE_OK || curl_easy_getinfo(exchange.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
        status != 200 || body.empty())
      return state.SkipWithError("the exchange failed");
  }
}

BENCHMARK_CAPTURE(deviceTokenExchange, urlSessionDataTask, true)->UseRealTime();
BENCHMARK_CAPTURE(deviceTokenExchange, urlSessionLoad, false)->UseRealTime();
BENCHMARK(bareCurlTokenExchange)->UseRealTime();

}  // namespace
