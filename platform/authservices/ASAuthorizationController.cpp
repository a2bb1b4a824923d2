#include "platform/authservices/ASAuthorizationController.h"

#include <algorithm>
#include <mutex>
#include <variant>

#include "platform/PlatformContext.h"
#include "platform/authservices/ASAuthorizationAppleIDRequest.h"
#include "platform/authservices/ASAuthorizationError.h"
#include "platform/authservices/AuthorizationControl.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/uikit/UIKitControl.h"

namespace {

// The requests the sheet has in hand. Each holds its controller strongly until it is answered.
struct AuthorizationSheet {
  struct Entry {
    PendingAuthorization pending;
    std::shared_ptr<ASAuthorizationController> controller;
  };
  std::mutex mutex;
  std::uint64_t nextRequest = 1;
  std::vector<Entry> entries;
};

AuthorizationSheet& sheet() { return PlatformContext::current().service<AuthorizationSheet>(); }

// The sheet opening and closing is what the user sees; the nonce stays off the record.
void recordSheet(const PendingAuthorization& pending, bool shown) {
  json screen{{"sheet", "appleSignIn"}, {"shown", shown}, {"request", pending.request}};
  if (shown) screen["scopes"] = pending.scopes;
  PlatformContext::current().recorder().record("screen", json{{"screen", std::move(screen)}});
}

using Outcome = std::variant<std::shared_ptr<ASAuthorizationCredential>, ErrorPtr>;

bool complete(Outcome outcome, std::optional<std::uint64_t> request) {
  AuthorizationSheet::Entry entry;
  {
    auto& s = sheet();
    std::lock_guard lock(s.mutex);
    // Entries are appended, so without a number the first match is the oldest: with 1 and 2
    // pending, nullopt answers 1, and a later call naming 1 again finds nothing and returns false.
    auto it = std::find_if(s.entries.begin(), s.entries.end(),
                           [&](const AuthorizationSheet::Entry& e) { return !request || e.pending.request == *request; });
    if (it == s.entries.end()) return false;
    entry = std::move(*it);
    s.entries.erase(it);
  }
  recordSheet(entry.pending, false);
  // The captured controller outlives the erased entry until the delegate has been called. The
  // delegate is looked up only when the block runs, so one that has gone by then hears nothing.
  DispatchQueue::main().async([controller = entry.controller, outcome = std::move(outcome)] {
    auto delegate = controller->delegate();
    if (!delegate) return;
    if (auto* credential = std::get_if<std::shared_ptr<ASAuthorizationCredential>>(&outcome))
      delegate->authorizationControllerDidCompleteWithAuthorization(controller, std::make_shared<ASAuthorization>(*credential));
    else
      delegate->authorizationControllerDidCompleteWithError(controller, std::get<ErrorPtr>(outcome));
  });
  return true;
}

}  // namespace

std::shared_ptr<ASAuthorizationController> ASAuthorizationController::initWithAuthorizationRequests(Requests requests) {
  return std::make_shared<ASAuthorizationController>(std::move(requests));
}

void ASAuthorizationController::performRequests() {
  PendingAuthorization pending;
  for (const auto& request : requests_) {
    if (auto appleID = std::dynamic_pointer_cast<ASAuthorizationAppleIDRequest>(request)) {
      pending.scopes = appleID->requestedScopes;
      pending.nonce = appleID->nonce;
      break;
    }
  }
  if (auto provider = presentationContextProvider()) pending.anchor = provider->presentationAnchorForAuthorizationController(shared_from_this());
  {
    auto& s = sheet();
    std::lock_guard lock(s.mutex);
    pending.request = s.nextRequest++;
    s.entries.push_back({pending, shared_from_this()});
  }
  recordSheet(pending, true);
  PlatformContext::current().recorder().recordPlatform(
      "apple.performRequests", json{{"request", pending.request}, {"scopes", pending.scopes},
                                    {"nonce", pending.nonce ? json(*pending.nonce) : json(nullptr)},
                                    {"anchor", UIKitControl::describeWindow(pending.anchor)}});
}

std::vector<PendingAuthorization> AuthorizationControl::pending() {
  auto& s = sheet();
  std::lock_guard lock(s.mutex);
  std::vector<PendingAuthorization> out;
  for (const auto& e : s.entries) out.push_back(e.pending);
  return out;
}

bool AuthorizationControl::completeWithCredential(std::shared_ptr<ASAuthorizationCredential> credential, std::optional<std::uint64_t> request) {
  return complete(Outcome(std::move(credential)), request);
}

bool AuthorizationControl::completeWithError(long code, std::optional<std::uint64_t> request) {
  // For code 1001 the text ends in "(ASAuthorizationErrorDomain error 1001.)"; the ErrorPtr
  // argument then selects the other overload.
  return completeWithError(makeError(ASAuthorizationErrorDomain, code,
                                     "The operation couldn't be completed. (" + ASAuthorizationErrorDomain + " error " +
                                         std::to_string(code) + ".)"),
                           request);
}

bool AuthorizationControl::completeWithError(ErrorPtr error, std::optional<std::uint64_t> request) {
  return complete(Outcome(std::move(error)), request);
}
