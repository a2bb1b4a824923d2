/*
 * Ends web-authentication sessions from outside, either directly with a URL or an error, or by
 * loading the session's URL as a browser would. Every ending requires the session to be on screen
 * and goes through its finish, which changes that state, so a second ending is turned away. For
 * the browser route, browse follows redirects in the background and its outcome is posted to the
 * main queue, where the state is checked again.
 */
#include "platform/authservices/ASWebAuthenticationSessionControl.h"

#include <strings.h>

#include "platform/PlatformContext.h"
#include "platform/authservices/ASWebAuthenticationSessionError.h"
#include "platform/authservices/ASWebAuthenticationSessions.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSURLError.h"
#include "platform/foundation/NSURLSessionControl.h"

namespace {

ASWebAuthenticationSessions& sessions() { return PlatformContext::current().service<ASWebAuthenticationSessions>(); }

struct BrowserOutcome {
  std::optional<NSURL> callbackURL;
  ErrorPtr error;
};

bool isRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

bool isWebScheme(const std::string& scheme) {
  return strcasecmp(scheme.c_str(), "https") == 0 || strcasecmp(scheme.c_str(), "http") == 0;
}

// What the browser does with the session's URL: load it, and each redirect's target in turn, until
// a redirect leads back to the app. Blocking; runs off the main thread.
BrowserOutcome browse(NSURL url, const std::string& callbackScheme) {
  constexpr int kMaxRedirects = 16;
  const auto failure = [](long code, std::string description) {
    return BrowserOutcome{std::nullopt, makeError(NSURLErrorDomain, code, std::move(description))};
  };
  // The bound is inclusive, so up to 17 loads are made: the first URL and 16 redirect targets. If
  // the 17th answer redirects anywhere but to the callback scheme, the walk fails.
  for (int hop = 0; hop <= kMaxRedirects; ++hop) {
    // Checked on each hop, so it covers the session's own URL as well as a redirect to some
    // foreign scheme such as "mailto".
    if (!isWebScheme(url.scheme())) return failure(NSURLErrorUnsupportedURL, "The browser cannot open this URL.");
    const URLReply reply = NSURLSessionControl::loadWithoutFollowingRedirects(NSURLRequest(url));
    if (reply.error) return BrowserOutcome{std::nullopt, reply.error};
    const auto location = findHTTPHeaderField(reply.headers, "Location");
    if (!isRedirect(reply.statusCode) || !location)
      return failure(NSURLErrorBadServerResponse, "The page answered " + std::to_string(reply.statusCode) + " without returning to the app.");
    // Location may be relative, so it is resolved against the URL just loaded: "/next" stays on
    // the same host.
    auto next = NSURL::URLWithStringRelativeToURL(*location, url);
    if (!next) return failure(NSURLErrorBadServerResponse, "The page redirected to a malformed URL.");
    // Tested before the next load, so the callback URL itself is not requested. Case is ignored:
    // "MyApp" matches "myapp".
    if (strcasecmp(next->scheme().c_str(), callbackScheme.c_str()) == 0) return BrowserOutcome{next, nullptr};
    url = *next;
  }
  return failure(NSURLErrorHTTPTooManyRedirects, "too many HTTP redirects");
}

}  // namespace

std::vector<std::shared_ptr<ASWebAuthenticationSession>> ASWebAuthenticationSessionControl::sessionsOnScreen() {
  return sessions().onScreen();
}

void ASWebAuthenticationSessionControl::setRefusesToStart(bool refuses) { sessions().refusesToStart = refuses; }

bool ASWebAuthenticationSessionControl::finishWithCallbackURL(ASWebAuthenticationSession& session, const NSURL& callbackURL) {
  if (session.state_ != ASWebAuthenticationSession::State::OnScreen) return false;
  session.finish(callbackURL, nullptr);
  return true;
}

bool ASWebAuthenticationSessionControl::finishWithError(ASWebAuthenticationSession& session, ErrorPtr error) {
  if (session.state_ != ASWebAuthenticationSession::State::OnScreen) return false;
  session.finish(std::nullopt, std::move(error));
  return true;
}

bool ASWebAuthenticationSessionControl::cancel(ASWebAuthenticationSession& session) {
  return finishWithError(session, makeError(ASWebAuthenticationSessionErrorDomain, ASWebAuthenticationSessionErrorCodeCanceledLogin,
                                            "The user canceled the login."));
}

bool ASWebAuthenticationSessionControl::followURLAsBrowser(ASWebAuthenticationSession& session) {
  if (session.state_ != ASWebAuthenticationSession::State::OnScreen) return false;
  // Held weakly so that a slow load does not keep a session its owner has released. The URL and
  // scheme are copied, so the background thread needs nothing from the session itself.
  std::weak_ptr<ASWebAuthenticationSession> weak = session.weak_from_this();
  PlatformContext::current().mainRunLoop().runInBackground(
      [weak, url = session.url_, scheme = session.callbackURLScheme_] {
        BrowserOutcome outcome = browse(url, scheme);
        // Back on the main thread, the session ends unless it ended some other way meanwhile, or
        // went away.
        DispatchQueue::main().async([weak, outcome = std::move(outcome)] {
          auto live = weak.lock();
          if (!live || live->state_ != ASWebAuthenticationSession::State::OnScreen) return;
          live->finish(outcome.callbackURL, outcome.error);
        });
      });
  // True means only that browsing was handed off; the outcome comes later through the session's
  // completion.
  return true;
}
