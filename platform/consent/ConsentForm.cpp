/*
 * Puts forms on screen for the app by recording the "screen" line and adding an entry to
 * ConsentState. The completion stays in that entry until the control face closes or fails the
 * form. The stored status decides only whether the consent form appears.
 */
#include "platform/consent/ConsentForm.h"

#include "platform/consent/ConsentFormScreen.h"
#include "platform/consent/ConsentState.h"
#include "platform/consent/ConsentStatus.h"
#include "platform/dispatch/DispatchQueue.h"

namespace {

// The form comes on screen over the view controller's window and stays until the user closes it.
void showForm(const std::string& kind, const std::shared_ptr<UIViewController>& viewController, std::function<void(ErrorPtr)> completion) {
  // Recorded before the entry is added, because adding it calls the observer, which may close the
  // form at once and record its leaving.
  recordConsentFormScreen(kind, viewController, true);
  ConsentState::shared().addForm(kind, viewController, std::move(completion));
}

}  // namespace

void ConsentForm::loadAndPresentIfRequiredFromViewController(const std::shared_ptr<UIViewController>& viewController,
                                                             std::function<void(ErrorPtr)> completion) {
  // Any number but 1 skips the form, be it 0 for unknown or one the enum lacks.
  if (ConsentState::shared().statuses().consentStatus != static_cast<std::int64_t>(ConsentStatus::Required)) {
    DispatchQueue::main().async([completion = std::move(completion)] { completion(nullptr); });
    return;
  }
  showForm("consent", viewController, std::move(completion));
}

void ConsentForm::presentPrivacyOptionsFormFromViewController(const std::shared_ptr<UIViewController>& viewController,
                                                              std::function<void(ErrorPtr)> completion) {
  showForm("privacyOptions", viewController, std::move(completion));
}
