#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/PlatformContext.h"
#include "platform/foundation/NSHTTPURLResponse.h"
#include "platform/foundation/NSMutableURLRequest.h"
#include "platform/foundation/NSURLError.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/NSURLSessionControl.h"
#include "platform/foundation/NSURLSessionDataTask.h"
#include "platform/foundation/URLTransfer.h"
#include "tests/google/LocalOAuthServer.h"

namespace {

// What one completion received. onMainThread starts as true, the opposite of what the tests
// expect, so a completion that never ran cannot pass that check; calls would reveal a second run.
struct Outcome {
  std::optional<Data> data;
  std::shared_ptr<const NSHTTPURLResponse> response;
  ErrorPtr error;
  bool onMainThread = true;
  int calls = 0;
};

// Loads the request through the shared session and runs the device until the completion has run.
Outcome load(PlatformContext& context, const NSURLRequest& request) {
  // Shared with the completion, which writes it on another thread. No lock guards the fields:
  // reading them at the end relies on runUntilIdle returning only after the completion has run.
  // The context is captured by reference, so it must outlive the load.
  auto outcome = std::make_shared<Outcome>();
  auto task = NSURLSession::sharedSession()->dataTaskWithRequestCompletionHandler(
      request, [outcome, &context](std::optional<Data> data, std::shared_ptr<const NSURLResponse> response, ErrorPtr error) {
        outcome->data = std::move(data);
        // The cast gives null when there is no response, which is what the failure checks look
        // for.
        outcome->response = std::dynamic_pointer_cast<const NSHTTPURLResponse>(response);
        outcome->error = std::move(error);
        outcome->onMainThread = context.mainRunLoop().isMainThread();
        ++outcome->calls;
      });
  task->resume();
  task->resume();  // a second resume does nothing
  task.reset();    // the load goes on without anyone keeping the task
  context.mainRunLoop().runUntilIdle();
  return *outcome;
}

NSURL url(const std::string& text) { return *NSURL::URLWithString(text); }

std::string text(const std::optional<Data>& data) { return data ? std::string(data->begin(), data->end()) : "<none>"; }

}  // namespace

TEST(URLSession, InterceptedRequestIsAnsweredOffTheMainThreadAndRecorded) {
  PlatformContext context;
  // Echoes the request body for one exact URL and fails every other with a host error, so one
  // interceptor serves both loads below. The echo branch dereferences the body, so a request to
  // that URL must have one.
  NSURLSessionControl::setInterceptorForTesting([](const NSURLRequest& request) -> std::optional<URLReply> {
    if (request.URL().absoluteString() != "https://api.example/echo") return URLReply::failure(NSURLErrorCannotFindHost, "no host");
    return URLReply::answer(201, {{"Content-Type", "text/plain"}}, std::string(request.HTTPBody()->begin(), request.HTTPBody()->end()));
  });
  auto request = NSMutableURLRequest::requestWithURLCachePolicyTimeoutInterval(url("https://api.example/echo"),
                                                                               NSURLRequestCachePolicy::UseProtocolCachePolicy, 12);
  request.setHTTPMethod("POST");
  request.setValueForHTTPHeaderField("text/plain", "content-type");
  request.setValueForHTTPHeaderField("application/json", "Content-Type");  // replaces, whatever the case
  request.setHTTPBody(dataFromString("hello"));

  const Outcome outcome = load(context, request);
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_FALSE(outcome.onMainThread);
  ASSERT_TRUE(outcome.response);
  EXPECT_EQ(outcome.response->statusCode(), 201);
  EXPECT_EQ(outcome.response->valueForHTTPHeaderField("content-type"), "text/plain");
  EXPECT_EQ(text(outcome.data), "hello");
  EXPECT_FALSE(outcome.error);

  // Read before the second load, so exactly one request is expected.
  const auto sent = NSURLSessionControl::sentRequests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].HTTPMethod(), "POST");
  // The two spellings of the header leave a single entry, holding the value set last.
  EXPECT_EQ(sent[0].allHTTPHeaderFields(), (HTTPHeaderFields{{"content-type", "application/json"}}));
  EXPECT_EQ(sent[0].timeoutInterval(), 12);

  // This URL takes the interceptor's failure branch: the completion gets an error, with neither
  // data nor response.
  const Outcome failed = load(context, NSURLRequest(url("https://elsewhere.example/")));
  EXPECT_FALSE(failed.data);
  EXPECT_FALSE(failed.response);
  ASSERT_TRUE(failed.error);
  EXPECT_EQ(failed.error->domain, NSURLErrorDomain);
  EXPECT_EQ(failed.error->code, NSURLErrorCannotFindHost);
}

TEST(URLSession, RealHTTPSToAMappedHostNeedsItsCertificateAuthorityTrusted) {
  auto server = startLocalOAuthServer();
  {
    PlatformContext context;
    // The same URL is loaded twice and only this flag differs. With false the certificate check
    // fails before any response arrives; with true the load gets through.
    server->serveGoogleHosts(false);
    const Outcome untrusted = load(context, NSURLRequest(url("https://oauth2.googleapis.com/nowhere")));
    ASSERT_TRUE(untrusted.error);
    EXPECT_EQ(untrusted.error->code, NSURLErrorServerCertificateUntrusted);
    EXPECT_FALSE(untrusted.response);
  }
  // The block above has already destroyed the first context, so the two never exist together.
  PlatformContext context;
  server->serveGoogleHosts(true);
  const Outcome trusted = load(context, NSURLRequest(url("https://oauth2.googleapis.com/nowhere")));
  EXPECT_FALSE(trusted.error);
  ASSERT_TRUE(trusted.response);
  // Even a 404 proves the point: it can only arrive once the secure connection stands and the
  // server has answered.
  EXPECT_EQ(trusted.response->statusCode(), 404);
  EXPECT_FALSE(trusted.onMainThread);

  // The certificate names the Google hosts only: a host mapped to the same server fails the check.
  NSURLSessionControl::mapHost("other.example", 443, "127.0.0.1", server->port());
  // The authority is still trusted from the step above, so the name is what fails here. It is
  // reported with the same code as an untrusted authority.
  const Outcome wrongName = load(context, NSURLRequest(url("https://other.example/token")));
  ASSERT_TRUE(wrongName.error);
  EXPECT_EQ(wrongName.error->code, NSURLErrorServerCertificateUntrusted);
}

TEST(URLSession, NetworkFailuresReachTheCompletionAsURLErrors) {
  PlatformContext context;
  // A listener that never answers: the request's own timeout ends the load.
  const int silent = socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and the system picks a free one; getsockname then reads back which,
  // and ntohs turns it into host byte order for mapHost.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The system completes connections to a listening socket even though nobody calls accept. The
  // client therefore connects and waits for a reply, which leads to a timeout and not to a
  // refusal.
  ASSERT_EQ(listen(silent, 4), 0);
  socklen_t size = sizeof address;
  getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size);
  const int silentPort = ntohs(address.sin_port);
  NSURLSessionControl::mapHost("slow.example", 443, "127.0.0.1", silentPort);
  NSMutableURLRequest slow(url("https://slow.example/"));
  // Short, because the test really waits this long.
  slow.setTimeoutInterval(0.3);
  const Outcome timedOut = load(context, slow);
  ASSERT_TRUE(timedOut.error);
  EXPECT_EQ(timedOut.error->code, NSURLErrorTimedOut);
  // Must come before the next load: closing the listener is what makes the same port number refuse
  // connections.
  close(silent);

  // Nothing listens there any more.
  NSURLSessionControl::mapHost("gone.example", 443, "127.0.0.1", silentPort);
  const Outcome refused = load(context, NSURLRequest(url("https://gone.example/")));
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->code, NSURLErrorCannotConnectToHost);
}

TEST(URLSession, ABodyPastTheLimitStopsTheLoadWithAnError) {
  // The server's token endpoint answers a request without a grant with a JSON error, padded to a
  // size, or with a chunked body that never ends.
  struct Case {
    std::string tokenReply;
    bool arrives;
  };
  const Case cases[] = {
      {std::to_string(kURLReplyBodyLimit - 1), true},
      {std::to_string(kURLReplyBodyLimit), true},
      {std::to_string(kURLReplyBodyLimit + 1), false},
      {"endless", false},
  };
  for (const auto& c : cases) {
    auto server = startLocalOAuthServer({"--token-reply", c.tokenReply});
    PlatformContext context;
    server->serveGoogleHosts(true);
    NSMutableURLRequest request(url("https://oauth2.googleapis.com/token"));
    request.setHTTPMethod("POST");
    const Outcome outcome = load(context, request);
    EXPECT_EQ(outcome.calls, 1) << c.tokenReply;
    if (c.arrives) {
      EXPECT_FALSE(outcome.error) << c.tokenReply;
      ASSERT_TRUE(outcome.response) << c.tokenReply;
      EXPECT_EQ(outcome.response->statusCode(), 400);
      ASSERT_TRUE(outcome.data) << c.tokenReply;
      EXPECT_EQ(std::to_string(outcome.data->size()), c.tokenReply);
      EXPECT_EQ(json::parse(text(outcome.data))["error"], "unsupported_grant_type");
    } else {
      EXPECT_FALSE(outcome.data) << c.tokenReply;
      EXPECT_FALSE(outcome.response) << c.tokenReply;
      ASSERT_TRUE(outcome.error) << c.tokenReply;
      EXPECT_EQ(outcome.error->domain, NSURLErrorDomain);
      EXPECT_EQ(outcome.error->code, NSURLErrorDataLengthExceedsMaximum);
      EXPECT_EQ(outcome.error->localizedDescription, "resource exceeds maximum size");
    }
  }
}

TEST(URLSession, TheHostMustBeAnAltNameOfTheCertificate) {
  // The same trusted CA and server, once with the hosts and the loopback address as subject
  // alternative names, once with the first host only as the common name and no alternative names.
  struct Case {
    std::vector<std::string> options;
    std::string url;
    bool trusted;
  };
  const Case cases[] = {
      {{}, "https://accounts.google.com/nowhere", true},
      {{}, "https://127.0.0.1:PORT/nowhere", true},
      {{}, "https://localhost:PORT/nowhere", true},
      {{"--common-name-only"}, "https://accounts.google.com/nowhere", false},
      {{"--common-name-only"}, "https://oauth2.googleapis.com/nowhere", false},
      {{"--common-name-only"}, "https://127.0.0.1:PORT/nowhere", false},
  };
  for (const auto& c : cases) {
    auto server = startLocalOAuthServer(c.options);
    PlatformContext context;
    server->serveGoogleHosts(true);
    NSURLSessionControl::mapHost("localhost", server->port(), "127.0.0.1", server->port());
    std::string address = c.url;
    if (const auto at = address.find("PORT"); at != std::string::npos) address.replace(at, 4, std::to_string(server->port()));
    const Outcome outcome = load(context, NSURLRequest(url(address)));
    const std::string context_ = (c.options.empty() ? "alt names " : "common name only ") + address;
    if (c.trusted) {
      EXPECT_FALSE(outcome.error) << context_;
      ASSERT_TRUE(outcome.response) << context_;
      EXPECT_EQ(outcome.response->statusCode(), 404);
    } else {
      ASSERT_TRUE(outcome.error) << context_;
      EXPECT_EQ(outcome.error->code, NSURLErrorServerCertificateUntrusted) << context_;
      EXPECT_FALSE(outcome.response) << context_;
    }
  }
}

TEST(URLSession, ACertificateAuthorityTrustedLaterIsTrustedByTheSameSessionsLaterLoads) {
  auto server = startLocalOAuthServer();
  auto other = startLocalOAuthServer();  // its own CA, trusted as well
  PlatformContext context;
  server->serveGoogleHosts(false);
  const NSURLRequest request(url("https://oauth2.googleapis.com/nowhere"));
  const Outcome before = load(context, request);
  ASSERT_TRUE(before.error);
  EXPECT_EQ(before.error->code, NSURLErrorServerCertificateUntrusted);

  ASSERT_TRUE(NSURLSessionControl::trustCertificateAuthorityFile(other->certificateAuthorityFile()));
  const Outcome stillUntrusted = load(context, request);
  ASSERT_TRUE(stillUntrusted.error);
  EXPECT_EQ(stillUntrusted.error->code, NSURLErrorServerCertificateUntrusted);

  ASSERT_TRUE(NSURLSessionControl::trustCertificateAuthorityFile(server->certificateAuthorityFile()));
  for (int i = 0; i < 2; ++i) {
    const Outcome trusted = load(context, request);
    EXPECT_FALSE(trusted.error) << i;
    ASSERT_TRUE(trusted.response) << i;
    EXPECT_EQ(trusted.response->statusCode(), 404);
  }
  // Both CAs are trusted now: the other server's certificate too.
  NSURLSessionControl::mapHost("accounts.google.com", 443, "127.0.0.1", other->port());
  const Outcome viaOther = load(context, NSURLRequest(url("https://accounts.google.com/nowhere")));
  EXPECT_FALSE(viaOther.error);
  ASSERT_TRUE(viaOther.response);
  EXPECT_EQ(viaOther.response->statusCode(), 404);
}

TEST(URLSession, LoadsSideBySideAllGetTheirAnswer) {
  auto server = startLocalOAuthServer();
  PlatformContext context;
  server->serveGoogleHosts(true);
  for (int round = 0; round < 2; ++round) {
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < 8; ++i) {
      auto outcome = std::make_shared<Outcome>();
      outcomes.push_back(outcome);
      const std::string host = i % 2 ? "accounts.google.com" : "oauth2.googleapis.com";
      NSURLSession::sharedSession()
          ->dataTaskWithRequestCompletionHandler(NSURLRequest(url("https://" + host + "/nowhere/" + std::to_string(i))),
                                                 [outcome](std::optional<Data> data, std::shared_ptr<const NSURLResponse> response, ErrorPtr error) {
                                                   outcome->response = std::dynamic_pointer_cast<const NSHTTPURLResponse>(response);
                                                   outcome->error = std::move(error);
                                                   ++outcome->calls;
                                                 })
          ->resume();
    }
    context.mainRunLoop().runUntilIdle();
    for (int i = 0; i < 8; ++i) {
      const Outcome& outcome = *outcomes[static_cast<std::size_t>(i)];
      EXPECT_EQ(outcome.calls, 1) << round << "/" << i;
      EXPECT_FALSE(outcome.error) << round << "/" << i;
      ASSERT_TRUE(outcome.response) << round << "/" << i;
      EXPECT_EQ(outcome.response->statusCode(), 404);
    }
  }
}

namespace {

// A plain HTTP server on 127.0.0.1 that answers every request "200 ok" and counts the connections
// it accepts: it keeps each connection open, closes it after each answer saying so, or closes it
// without a word.
class CountingHTTPServer {
 public:
  enum class Mode { keepAlive, closeSaid, closeUnsaid };

  explicit CountingHTTPServer(Mode mode) : mode_(mode) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 16);
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    accepting_ = std::thread([this] {
      for (;;) {
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) return;
        ++accepted_;
        connections_.push_back(connection);
        serving_.emplace_back([this, connection] { serve(connection); });
      }
    });
  }
  ~CountingHTTPServer() {
    shutdown(listener_, SHUT_RDWR);
    accepting_.join();
    close(listener_);
    for (int connection : connections_) shutdown(connection, SHUT_RDWR);
    for (auto& thread : serving_) thread.join();
    for (int connection : connections_) close(connection);
  }

  int port() const { return port_; }
  int accepted() const { return accepted_; }

 private:
  void serve(int connection) {
    std::string received;
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(connection, buffer, sizeof buffer);
      if (n <= 0) return;
      received.append(buffer, static_cast<std::size_t>(n));
      while (received.find("\r\n\r\n") != std::string::npos) {  // bodyless requests only
        received.erase(0, received.find("\r\n\r\n") + 4);
        const std::string answer = std::string("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n") +
                                   (mode_ == Mode::closeSaid ? "Connection: close\r\n" : "") + "\r\nok";
        if (write(connection, answer.data(), answer.size()) < 0) return;
        if (mode_ != Mode::keepAlive) {
          shutdown(connection, SHUT_RDWR);
          return;
        }
      }
    }
  }

  const Mode mode_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> accepted_{0};
  std::vector<int> connections_;  // and serving_: the accepting thread's until it ends
  std::vector<std::thread> serving_;
  std::thread accepting_;
};

}  // namespace

TEST(URLSession, LoadsOneAfterAnotherReuseTheConnectionTheServerKeepsOpen) {
  struct Case {
    CountingHTTPServer::Mode mode;
    int connections;
  };
  const Case cases[] = {
      {CountingHTTPServer::Mode::keepAlive, 1},
      {CountingHTTPServer::Mode::closeSaid, 3},
      {CountingHTTPServer::Mode::closeUnsaid, 3},
  };
  for (const auto& c : cases) {
    const int mode = static_cast<int>(c.mode);
    CountingHTTPServer server(c.mode);
    {
      PlatformContext context;
      for (int i = 0; i < 3; ++i) {
        const Outcome outcome = load(context, NSURLRequest(url("http://127.0.0.1:" + std::to_string(server.port()) + "/" + std::to_string(i))));
        EXPECT_FALSE(outcome.error) << mode << "/" << i;
        ASSERT_TRUE(outcome.response) << mode << "/" << i;
        EXPECT_EQ(outcome.response->statusCode(), 200);
        EXPECT_EQ(text(outcome.data), "ok");
      }
    }
    EXPECT_EQ(server.accepted(), c.connections) << mode;
  }
}
