#include "platform/authservices/ASWebAuthenticationSession.h"

#include "platform/PlatformContext.h"
#include "platform/authservices/ASWebAuthenticationSessions.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSURLComponents.h"
#include "platform/uikit/UIKitControl.h"

namespace {

// The sheet appearing or leaving, as a person sees it: the site's host, never the URL with its
// parameters.
void recordSheet(const NSURL& url, bool shown) {
  const auto components = NSURLComponents::componentsWithURLResolvingAgainstBaseURL(url, false);
  PlatformContext::current().recorder().record(
      "screen", json{{"screen", json{{"sheet", "webAuthentication"},
                                     {"shown", shown},
                                     {"host", components ? components->host().value_or("") : ""}}}});
}

}  // namespace

std::shared_ptr<ASWebAuthenticationSession> ASWebAuthenticationSession::initWithURLCallbackURLSchemeCompletionHandler(
    NSURL URL, std::string callbackURLScheme, CompletionHandler completionHandler) {
  return std::make_shared<ASWebAuthenticationSession>(std::move(URL), std::move(callbackURLScheme), std::move(completionHandler));
}

// Gone while on screen: the sheet is dismissed with it, and its completion goes unrun. The list
// of sessions on screen holds them weakly, so nothing is left to tidy.
ASWebAuthenticationSession::~ASWebAuthenticationSession() = default;

bool ASWebAuthenticationSession::start() {
  auto& sessions = PlatformContext::current().service<ASWebAuthenticationSessions>();
  if (state_ != State::Created || sessions.refusesToStart) return false;
  if (auto provider = provider_.lock()) anchor_ = provider->presentationAnchorForWebAuthenticationSession(shared_from_this());
  state_ = State::OnScreen;
  sessions.presented(shared_from_this());
  recordSheet(url_, true);
  // The URL's parameters (the flow's state among them) stay off the record.
  PlatformContext::current().recorder().recordPlatform(
      "web.start", json{{"callbackURLScheme", callbackURLScheme_},
                        {"prefersEphemeralWebBrowserSession", prefersEphemeral_},
                        {"anchor", UIKitControl::describeWindow(anchor_)}});
  return true;
}

void ASWebAuthenticationSession::finish(std::optional<NSURL> callbackURL, ErrorPtr error) {
  state_ = State::Ended;
  anchor_.reset();  // the sheet leaves its window
  PlatformContext::current().service<ASWebAuthenticationSessions>().dismissed(*this);
  recordSheet(url_, false);
  // Taken out before it runs, so it runs once, and whatever it holds goes when it has run.
  CompletionHandler completion = std::move(completion_);
  completion_ = nullptr;
  DispatchQueue::main().async([self = shared_from_this(), completion = std::move(completion), callbackURL = std::move(callbackURL),
                               error = std::move(error)] {
    if (completion) completion(callbackURL, error);
  });
}
