#pragma once
// Control face of the web-authentication session, for tests and the device host: the sheets on
// screen, and the ways one ends (a callback URL, an error, the user closing it, or the system
// browser following the URL to the callback scheme). Main thread only; every ending reaches the
// session's completion in a later turn of the main queue.
#include <memory>
#include <string>
#include <vector>

#include "platform/authservices/ASWebAuthenticationSession.h"

class ASWebAuthenticationSessionControl {
 public:
  // Sessions on screen, the oldest first.
  static std::vector<std::shared_ptr<ASWebAuthenticationSession>> sessionsOnScreen();
  static const NSURL& URL(const ASWebAuthenticationSession& session) { return session.url_; }
  static const std::string& callbackURLScheme(const ASWebAuthenticationSession& session) { return session.callbackURLScheme_; }
  // The window the sheet is presented on; none before start, after the end, or when the provider
  // gave none.
  static std::shared_ptr<UIWindow> anchor(const ASWebAuthenticationSession& session) { return session.anchor_; }

  // The system refuses (or again accepts) to start sessions.
  static void setRefusesToStart(bool refuses);

  // Each of these ends a session on screen; false when it is not on screen.
  static bool finishWithCallbackURL(ASWebAuthenticationSession& session, const NSURL& callbackURL);
  static bool finishWithError(ASWebAuthenticationSession& session, ErrorPtr error);
  // The user closes the sheet: the canceled-login error.
  static bool cancel(ASWebAuthenticationSession& session);
  // The system browser loads the session's URL over HTTPS through the URL session, following
  // redirects until one whose scheme is the callback scheme, and ends the session with that URL. A
  // load that fails ends it with the load's error; an answer that is not a redirect, a redirect
  // elsewhere than HTTP(S) or the callback scheme, or too many redirects, with an error of
  // NSURLErrorDomain. The loads run on a background thread of the device.
  static bool followURLAsBrowser(ASWebAuthenticationSession& session);
};
