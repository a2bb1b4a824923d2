#pragma once
// The device's web-authentication sheets: the sessions on screen, oldest first, and whether the
// system refuses new ones. Main thread only.
#include <memory>
#include <vector>

class ASWebAuthenticationSession;

class ASWebAuthenticationSessions {
 public:
  ~ASWebAuthenticationSessions();

  void presented(const std::shared_ptr<ASWebAuthenticationSession>& session);
  void dismissed(const ASWebAuthenticationSession& session);
  std::vector<std::shared_ptr<ASWebAuthenticationSession>> onScreen();

  bool refusesToStart = false;

 private:
  std::vector<std::weak_ptr<ASWebAuthenticationSession>> onScreen_;
};
