#include "platform/authservices/ASWebAuthenticationSessions.h"

#include <algorithm>

#include "platform/authservices/ASWebAuthenticationSession.h"

ASWebAuthenticationSessions::~ASWebAuthenticationSessions() {
  // The device goes away with these sheets still up: they never end, so their completions and
  // anchors, and whatever those hold (their own session, the window, its plugin), are let go.
  for (auto& weak : onScreen_) {
    if (auto session = weak.lock()) {
      ASWebAuthenticationSession::CompletionHandler dropped = std::move(session->completion_);
      session->completion_ = nullptr;
      session->anchor_.reset();
    }
  }
}

void ASWebAuthenticationSessions::presented(const std::shared_ptr<ASWebAuthenticationSession>& session) {
  onScreen_.push_back(session);
}

void ASWebAuthenticationSessions::dismissed(const ASWebAuthenticationSession& session) {
  std::erase_if(onScreen_, [&](const std::weak_ptr<ASWebAuthenticationSession>& weak) {
    auto live = weak.lock();
    return !live || live.get() == &session;
  });
}

std::vector<std::shared_ptr<ASWebAuthenticationSession>> ASWebAuthenticationSessions::onScreen() {
  std::vector<std::shared_ptr<ASWebAuthenticationSession>> out;
  for (const auto& weak : onScreen_)
    if (auto session = weak.lock()) out.push_back(session);
  return out;
}
