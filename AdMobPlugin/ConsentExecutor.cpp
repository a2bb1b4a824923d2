/*
 * Answers script's consent calls from the consent SDK's shared state and turns its statuses into
 * fixed texts. The two form methods first need a root view controller, then start the SDK's form
 * in a main-thread task and leave the call open until the form's completion arrives. That
 * completion comes back through resumeOnMain, so those answers are given on the main thread.
 * onConsentInfoUpdated does no such hop and answers on the thread it is called on.
 */
#include "AdMobPlugin/ConsentExecutor.h"

#include "AdMobPlugin/AdMobPlugin.h"
#include "platform/consent/ConsentForm.h"
#include "platform/consent/ConsentInformation.h"
#include "platform/dispatch/DispatchQueue.h"

namespace {

std::string consentStatusText(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Required: return "REQUIRED";
    case ConsentStatus::NotRequired: return "NOT_REQUIRED";
    case ConsentStatus::Obtained: return "OBTAINED";
    // Takes in the unknown status and any value without a case above, so script gets one of four
    // texts.
    default: return "UNKNOWN";
  }
}

std::string privacyOptionsRequirementText(PrivacyOptionsRequirementStatus status) {
  switch (status) {
    case PrivacyOptionsRequirementStatus::Required: return "REQUIRED";
    case PrivacyOptionsRequirementStatus::NotRequired: return "NOT_REQUIRED";
    // As above, a status without its own case is reported as "UNKNOWN" and not as an error.
    default: return "UNKNOWN";
  }
}

// The root view controller of the plugin, while the plugin is there.
std::shared_ptr<UIViewController> rootViewControllerOf(const WeakReference<AdMobPlugin>& plugin) {
  auto owner = plugin.lock();
  // The plugin is held only for the lookup; what the caller keeps is a strong reference to the
  // view controller.
  return owner ? owner->findRootViewController() : nullptr;
}

// A form flow runs in a task on the main thread that awaits the form's completion: the task
// resumes on the main thread in a later turn, whichever thread the SDK completes on.
template <class Continue>
std::function<void(ErrorPtr)> resumeOnMain(Continue next) {
  // The continuation is copied into the task, since the returned function is const and keeps its
  // own; the error belongs to this one call and can be moved.
  return [next = std::move(next)](ErrorPtr error) { Task::onMain([next, error = std::move(error)] { next(error); }); };
}

}  // namespace

void ConsentExecutor::onConsentInfoUpdated(const ErrorPtr& error, const CallPtr& call) {
  // Script gets only this fixed text; the SDK's description of the error is not passed on.
  if (error) {
    call->reject("Request consent info failed");
    return;
  }
  const auto& info = ConsentInformation::sharedInstance();
  const auto status = info.consentStatus();
  const auto formStatus = info.formStatus();
  const bool canRequestAds = info.canRequestAds();
  const auto privacyOptions = info.privacyOptionsRequirementStatus();
  // The only answer that carries isConsentFormAvailable, which script can check before calling
  // showConsentForm.
  call->resolve(json{{"status", consentStatusText(status)},
                     {"isConsentFormAvailable", formStatus == FormStatus::Available},
                     {"canRequestAds", canRequestAds},
                     {"privacyOptionsRequirementStatus", privacyOptionsRequirementText(privacyOptions)}});
}

void ConsentExecutor::showConsentForm(const CallPtr& call) {
  auto rootViewController = rootViewControllerOf(plugin);
  if (!rootViewController) {
    call->reject("No ViewController");
    return;
  }
  // Checked before the task starts, so an unavailable form is refused at once and the SDK is not
  // asked to load one.
  if (ConsentInformation::sharedInstance().formStatus() != FormStatus::Available) {
    call->reject("Consent Form not available");
    return;
  }
  // The captures keep the executor, the call and the view controller alive until the form's
  // completion has run, which may be long after this method returned.
  Task::onMain([rootViewController, call, executor = shared_from_this()] {
    // The SDK decides whether the form is shown; the flow ends at once when it is not needed.
    ConsentForm::loadAndPresentIfRequiredFromViewController(rootViewController, resumeOnMain([rootViewController, call, executor](const ErrorPtr& error) {
      if (error) {
        call->reject("Request consent info failed");
        return;
      }
      // Read only now, after the flow has ended, because the user's choice in the form can change
      // all three values.
      const auto& info = ConsentInformation::sharedInstance();
      const auto status = info.consentStatus();
      const bool canRequestAds = info.canRequestAds();
      const auto privacyOptions = info.privacyOptionsRequirementStatus();
      call->resolve(json{{"status", consentStatusText(status)},
                         {"canRequestAds", canRequestAds},
                         {"privacyOptionsRequirementStatus", privacyOptionsRequirementText(privacyOptions)}});
    }));
  });
}

void ConsentExecutor::showPrivacyOptionsForm(const CallPtr& call) {
  auto rootViewController = rootViewControllerOf(plugin);
  if (!rootViewController) {
    call->reject("No ViewController");
    return;
  }
  // No form status is checked first, unlike in showConsentForm; if the form cannot be shown, the
  // error in the completion rejects the call.
  Task::onMain([rootViewController, call, executor = shared_from_this()] {
    ConsentForm::presentPrivacyOptionsFormFromViewController(rootViewController, resumeOnMain([rootViewController, call, executor](const ErrorPtr& error) {
      if (error) {
        call->reject("Failed to show privacy options form: " + error->localizedDescription);
        return;
      }
      // Resolved without data: the statuses after the user's choice are not part of this answer.
      call->resolve();
    }));
  });
}
