#pragma once
// The system's web-authentication session: a browser sheet that opens a URL and ends when the page
// redirects to a URL of the callback scheme, or when the user closes it. Its completion runs once,
// on the main thread, with the callback URL or an error.
//
// The session is held by whoever made it: one whose last reference goes while it is on screen is
// dismissed and its completion never runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/authservices/ASWebAuthenticationPresentationContextProviding.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"

class ASWebAuthenticationSession : public std::enable_shared_from_this<ASWebAuthenticationSession> {
 public:
  using CompletionHandler = std::function<void(std::optional<NSURL> callbackURL, ErrorPtr error)>;

  static std::shared_ptr<ASWebAuthenticationSession> initWithURLCallbackURLSchemeCompletionHandler(
      NSURL URL, std::string callbackURLScheme, CompletionHandler completionHandler);
  ~ASWebAuthenticationSession();

  // Held weakly.
  void setPresentationContextProvider(const std::shared_ptr<ASWebAuthenticationPresentationContextProviding>& provider) {
    provider_ = provider;
  }
  std::shared_ptr<ASWebAuthenticationPresentationContextProviding> presentationContextProvider() const { return provider_.lock(); }
  void setPrefersEphemeralWebBrowserSession(bool prefers) { prefersEphemeral_ = prefers; }
  bool prefersEphemeralWebBrowserSession() const { return prefersEphemeral_; }

  // Main thread. Presents the sheet on the provider's anchor; false, and nothing shown, when the
  // session was started before or the system refuses.
  bool start();

  ASWebAuthenticationSession(NSURL URL, std::string callbackURLScheme, CompletionHandler completionHandler)
      : url_(std::move(URL)), callbackURLScheme_(std::move(callbackURLScheme)), completion_(std::move(completionHandler)) {}

 private:
  friend class ASWebAuthenticationSessionControl;
  friend class ASWebAuthenticationSessions;
  enum class State { Created, OnScreen, Ended };

  // Leaves the screen and runs the completion in a later turn of the main queue.
  void finish(std::optional<NSURL> callbackURL, ErrorPtr error);

  NSURL url_;
  std::string callbackURLScheme_;
  CompletionHandler completion_;
  std::weak_ptr<ASWebAuthenticationPresentationContextProviding> provider_;
  bool prefersEphemeral_ = false;
  State state_ = State::Created;
  std::shared_ptr<UIWindow> anchor_;
};
