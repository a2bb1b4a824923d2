/*
 * Drives web authentication sessions through a control that plays the user and the browser: it
 * finishes, cancels or refuses a session, or follows its URL through redirects. The fixture's
 * makeSession wires each session to an Ending, where the completion leaves its result. Ending a
 * session only queues that completion, so a test must run the main loop before it looks at the
 * Ending. Pages come from an interceptor or, in the last test, from the local server over HTTPS.
 */
#include <gtest/gtest.h>

#include "platform/PlatformContext.h"
#include "platform/authservices/ASWebAuthenticationSessionControl.h"
#include "platform/authservices/ASWebAuthenticationSessionError.h"
#include "platform/foundation/NSURLError.h"
#include "platform/foundation/NSURLSessionControl.h"
#include "tests/google/LocalOAuthServer.h"

namespace {

// What a completion reported. onMainThread starts as false, so only a completion that ran on the
// main thread can turn it true.
struct Ending {
  int calls = 0;
  std::optional<NSURL> callbackURL;
  ErrorPtr error;
  bool onMainThread = false;
};

// Hands out the same window each time, so a test can compare the session's anchor with it by
// pointer.
class AnchorProvider : public ASWebAuthenticationPresentationContextProviding {
 public:
  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
  ASPresentationAnchor presentationAnchorForWebAuthenticationSession(const std::shared_ptr<ASWebAuthenticationSession>&) override {
    return window;
  }
};

// GoogleTest builds a new fixture for each test, so every test starts with its own context and an
// Ending with zero calls.
class WebAuthenticationSessionTest : public ::testing::Test {
 protected:
  std::shared_ptr<ASWebAuthenticationSession> makeSession(const std::string& url, const std::string& scheme = "com.example.app") {
    // The completion copies the ending pointer when the session is made. Replacing the member
    // later does not redirect sessions that already exist, and their Ending stays alive as long as
    // they hold it. The context is reached through this, so the completion must not run after the
    // fixture is gone.
    return ASWebAuthenticationSession::initWithURLCallbackURLSchemeCompletionHandler(
        *NSURL::URLWithString(url), scheme, [ending = ending, this](std::optional<NSURL> callbackURL, ErrorPtr error) {
          ++ending->calls;
          ending->callbackURL = std::move(callbackURL);
          ending->error = std::move(error);
          ending->onMainThread = context.mainRunLoop().isMainThread();
        });
  }

  PlatformContext context;
  std::shared_ptr<Ending> ending = std::make_shared<Ending>();
};

}  // namespace

TEST_F(WebAuthenticationSessionTest, StartsOnceOnTheProvidersAnchorAndEndsOnceInALaterTurn) {
  auto provider = std::make_shared<AnchorProvider>();
  auto session = makeSession("https://login.example/auth");
  session->setPresentationContextProvider(provider);
  session->setPrefersEphemeralWebBrowserSession(false);
  ASSERT_TRUE(session->start());
  // A session that is already running refuses a second start, and the list below still shows it
  // once.
  EXPECT_FALSE(session->start());
  EXPECT_EQ(ASWebAuthenticationSessionControl::anchor(*session), provider->window);
  EXPECT_EQ(ASWebAuthenticationSessionControl::sessionsOnScreen(), std::vector{session});

  const auto callback = *NSURL::URLWithString("com.example.app:/cb?code=1");
  // True means this call ended the session. It leaves the screen at once, but its completion waits
  // for the run loop, hence zero calls until runUntilIdle and one after it.
  ASSERT_TRUE(ASWebAuthenticationSessionControl::finishWithCallbackURL(*session, callback));
  EXPECT_FALSE(ASWebAuthenticationSessionControl::cancel(*session));  // it has ended
  EXPECT_EQ(ending->calls, 0);                                        // never inline
  EXPECT_TRUE(ASWebAuthenticationSessionControl::sessionsOnScreen().empty());
  context.mainRunLoop().runUntilIdle();
  EXPECT_EQ(ending->calls, 1);
  EXPECT_TRUE(ending->onMainThread);
  EXPECT_EQ(ending->callbackURL, callback);
  EXPECT_FALSE(ending->error);
}

TEST_F(WebAuthenticationSessionTest, UserClosingTheSheetIsCanceledLogin) {
  auto session = makeSession("https://login.example/auth");
  ASSERT_TRUE(session->start());
  ASSERT_TRUE(ASWebAuthenticationSessionControl::cancel(*session));
  context.mainRunLoop().runUntilIdle();
  // Asserted first because the lines below dereference the error. A cancelled session reports an
  // error and no URL.
  ASSERT_TRUE(ending->error);
  EXPECT_EQ(ending->error->domain, ASWebAuthenticationSessionErrorDomain);
  EXPECT_EQ(ending->error->code, ASWebAuthenticationSessionErrorCodeCanceledLogin);
  EXPECT_FALSE(ending->callbackURL);
}

TEST_F(WebAuthenticationSessionTest, RefusedStartShowsNothingAndAReleasedSessionNeverEnds) {
  ASWebAuthenticationSessionControl::setRefusesToStart(true);
  auto refused = makeSession("https://login.example/auth");
  EXPECT_FALSE(refused->start());
  EXPECT_TRUE(ASWebAuthenticationSessionControl::sessionsOnScreen().empty());
  ASWebAuthenticationSessionControl::setRefusesToStart(false);
  // The same session starts once the refusal is lifted, so a refused start does not use it up.
  EXPECT_TRUE(refused->start());

  // Drops the test's only reference. The empty list below shows that being on screen does not keep
  // a session alive.
  refused.reset();  // gone while on screen: dismissed, its completion never runs
  context.mainRunLoop().runUntilIdle();
  EXPECT_TRUE(ASWebAuthenticationSessionControl::sessionsOnScreen().empty());
  EXPECT_EQ(ending->calls, 0);
}

TEST_F(WebAuthenticationSessionTest, BrowserFollowsRedirectsUntilTheCallbackScheme) {
  // The first four URLs form the good path and a dead end, the others the failures. From /auth?x=1
  // the relative "/consent" resolves against login.example, the lower-case "location" header leads
  // to other.example, and from there the browser reaches the callback.
  NSURLSessionControl::setInterceptorForTesting([](const NSURLRequest& request) -> std::optional<URLReply> {
    const std::string& url = request.URL().absoluteString();
    if (url == "https://login.example/auth?x=1") return URLReply::answer(302, {{"Location", "/consent"}}, "");
    if (url == "https://login.example/consent") return URLReply::answer(303, {{"location", "https://other.example/done"}}, "");
    if (url == "https://other.example/done") return URLReply::answer(302, {{"Location", "COM.Example.App:/cb?code=c&state=s"}}, "");
    if (url == "https://login.example/page") return URLReply::answer(200, {}, "<p>sign in</p>");
    if (url == "https://login.example/loop") return URLReply::answer(302, {{"Location", "/loop"}}, "");
    if (url == "https://login.example/ftp") return URLReply::answer(302, {{"Location", "ftp://files.example/"}}, "");
    return URLReply::failure(NSURLErrorCannotFindHost, "no such host");
  });
  auto session = makeSession("https://login.example/auth?x=1");
  ASSERT_TRUE(session->start());
  ASSERT_TRUE(ASWebAuthenticationSessionControl::followURLAsBrowser(*session));
  context.mainRunLoop().runUntilIdle();
  ASSERT_EQ(ending->calls, 1);
  // The scheme matches "com.example.app" whatever its case, and the URL is handed over in the
  // spelling the server sent.
  EXPECT_EQ(ending->callbackURL->absoluteString(), "COM.Example.App:/cb?code=c&state=s");
  // Three requests for three redirects: the callback URL itself ends the session and is never
  // loaded.
  EXPECT_EQ(NSURLSessionControl::sentRequests().size(), 3u);

  struct Case {
    std::string url;
    long code;
  };
  // Four ways to miss the callback: a page that does not redirect, a redirect to itself that runs
  // into the limit, a scheme that is neither loadable nor the callback's, and a host that fails to
  // load.
  for (const Case& c : {Case{"https://login.example/page", NSURLErrorBadServerResponse},
                        Case{"https://login.example/loop", NSURLErrorHTTPTooManyRedirects},
                        Case{"https://login.example/ftp", NSURLErrorUnsupportedURL},
                        Case{"https://nowhere.example/", NSURLErrorCannotFindHost}}) {
    // Needed before makeSession, which copies the pointer. With the old Ending the count would go
    // on from 1 and the check for one call would fail.
    ending = std::make_shared<Ending>();
    auto failing = makeSession(c.url);
    ASSERT_TRUE(failing->start());
    ASSERT_TRUE(ASWebAuthenticationSessionControl::followURLAsBrowser(*failing));
    context.mainRunLoop().runUntilIdle();
    ASSERT_EQ(ending->calls, 1) << c.url;
    EXPECT_FALSE(ending->callbackURL) << c.url;
    ASSERT_TRUE(ending->error) << c.url;
    EXPECT_EQ(ending->error->domain, NSURLErrorDomain);
    EXPECT_EQ(ending->error->code, c.code) << c.url;
  }
}

TEST_F(WebAuthenticationSessionTest, BrowserLoadsTheRealServerOverHTTPS) {
  auto server = startLocalOAuthServer();
  // With true the server's certificate authority is trusted; the browser could not load the page
  // otherwise.
  server->serveGoogleHosts(true);
  // The redirect_uri must use the scheme given as makeSession's second argument, since that scheme
  // is what the browser stops at.
  auto session = makeSession(
      "https://accounts.google.com/o/oauth2/v2/auth?client_id=1-a.apps.googleusercontent.com"
      "&redirect_uri=com.googleusercontent.apps.1-a:/oauth2redirect&response_type=code&scope=openid%20email"
      "&code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM&code_challenge_method=S256&state=st",
      "com.googleusercontent.apps.1-a");
  ASSERT_TRUE(session->start());
  ASSERT_TRUE(ASWebAuthenticationSessionControl::followURLAsBrowser(*session));
  context.mainRunLoop().runUntilIdle();
  ASSERT_EQ(ending->calls, 1);
  ASSERT_TRUE(ending->callbackURL);
  // rfind with position 0 tests for a prefix. The code that follows differs from what a test could
  // know beforehand, so only the part up to "code=" is compared.
  EXPECT_EQ(ending->callbackURL->absoluteString().rfind("com.googleusercontent.apps.1-a:/oauth2redirect?state=st&code=", 0), 0u);
}
