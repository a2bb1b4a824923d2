/*
 * Plays the consent server and the user towards the app, working on the same ConsentState that the
 * app-facing classes use. Ending an update or a form follows one path: the entry is taken out of
 * the state by id, then its completion is queued with a null error for success or the given one. A
 * successful update changes no status itself, so the statuses the app should find have to be set
 * before it is ended.
 */
#include "platform/consent/ConsentControl.h"

#include "platform/consent/ConsentFormScreen.h"
#include "platform/consent/ConsentState.h"
#include "platform/consent/ConsentStatus.h"
#include "platform/dispatch/DispatchQueue.h"

namespace {

ConsentFormOnScreen onScreenOf(const ConsentState::Form& form) { return ConsentFormOnScreen{form.id, form.kind, form.from.lock()}; }

bool finishUpdate(std::uint64_t updateId, ErrorPtr error) {
  // Taking the entry removes it under the state's lock, so a second answer for the same id gets
  // false and the completion is queued at most once.
  auto update = ConsentState::shared().takeUpdate(updateId);
  if (!update) return false;
  DispatchQueue::global().async([completion = std::move(update->completion), error = std::move(error)] { completion(error); });
  return true;
}

bool finishForm(std::uint64_t formId, ErrorPtr error) {
  auto form = ConsentState::shared().takeForm(formId);
  if (!form) return false;
  recordConsentFormScreen(form->kind, form->from.lock(), false);
  // Only a consent form closed without error changes the statuses; the privacy-options form and
  // failures leave them alone. They are stored before the completion is queued, so code in it can
  // already see status 3 and the permission to request ads.
  if (!error && form->kind == "consent") {
    auto statuses = ConsentState::shared().statuses();
    statuses.consentStatus = static_cast<std::int64_t>(ConsentStatus::Obtained);
    statuses.canRequestAds = true;
    ConsentState::shared().setStatuses(statuses);
  }
  DispatchQueue::main().async([completion = std::move(form->completion), error = std::move(error)] { completion(error); });
  return true;
}

}  // namespace

ConsentStatuses ConsentControl::statuses() { return ConsentState::shared().statuses(); }

void ConsentControl::setStatuses(const ConsentStatuses& statuses) { ConsentState::shared().setStatuses(statuses); }

int ConsentControl::resetCount() { return ConsentState::shared().resets(); }

std::vector<PendingConsentUpdate> ConsentControl::pendingUpdates() {
  std::vector<PendingConsentUpdate> out;
  for (const auto& update : ConsentState::shared().updates()) out.push_back(PendingConsentUpdate{update.id, update.parameters});
  return out;
}

bool ConsentControl::updateSucceeds(std::uint64_t updateId) { return finishUpdate(updateId, nullptr); }

bool ConsentControl::updateFails(std::uint64_t updateId, long code, const std::string& description) {
  return finishUpdate(updateId, makeError(ErrorDomain, code, description));
}

std::vector<ConsentFormOnScreen> ConsentControl::forms() {
  std::vector<ConsentFormOnScreen> out;
  for (const auto& form : ConsentState::shared().forms()) out.push_back(onScreenOf(form));
  return out;
}

bool ConsentControl::dismissForm(std::uint64_t formId) { return finishForm(formId, nullptr); }

bool ConsentControl::failForm(std::uint64_t formId, long code, const std::string& description) {
  return finishForm(formId, makeError(ErrorDomain, code, description));
}

void ConsentControl::setObservers(std::function<void(const PendingConsentUpdate&)> updateStarted,
                                  std::function<void(const ConsentFormOnScreen&)> formShown) {
  ConsentState::shared().setObservers(
      [updateStarted = std::move(updateStarted)](const ConsentState::Update& update) {
        // An empty observer is allowed: the wrapper itself is never empty, so the test has to be
        // here.
        if (updateStarted) updateStarted(PendingConsentUpdate{update.id, update.parameters});
      },
      [formShown = std::move(formShown)](const ConsentState::Form& form) {
        if (formShown) formShown(onScreenOf(form));
      });
}
