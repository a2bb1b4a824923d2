#pragma once
// Control face of the consent SDK, for tests and the device host: the statuses the consent
// information holds, the updates waiting for the consent server and how they end, and the forms on
// screen and how the user leaves them.
//
// An update's completion reaches the app on a platform thread, not the main thread; a form's on
// the main queue. Nothing reaches the app inline.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/consent/ConsentRequestParameters.h"
#include "platform/consent/ConsentStatuses.h"
#include "platform/uikit/UIViewController.h"

struct PendingConsentUpdate {
  std::uint64_t id = 0;
  std::shared_ptr<const ConsentRequestParameters> parameters;
};

struct ConsentFormOnScreen {
  std::uint64_t id = 0;
  std::string kind;                        // "consent" or "privacyOptions"
  std::shared_ptr<UIViewController> from;  // none once that view controller is gone
};

class ConsentControl {
 public:
  inline static const std::string ErrorDomain = "ConsentErrorDomain";

  static ConsentStatuses statuses();
  static void setStatuses(const ConsentStatuses& statuses);
  // How often the app reset the consent information.
  static int resetCount();

  // Updates waiting for the consent server, oldest first.
  static std::vector<PendingConsentUpdate> pendingUpdates();
  // The consent server answers: the statuses stay as set, or the update fails with that error.
  // False when no update with that id waits.
  static bool updateSucceeds(std::uint64_t updateId);
  static bool updateFails(std::uint64_t updateId, long code, const std::string& description);

  // Forms on screen, oldest first.
  static std::vector<ConsentFormOnScreen> forms();
  // The user closes the form (a "screen" line). Closing the consent form gives consent: the
  // consent status becomes obtained and ads may be requested. False when that form is not on
  // screen.
  static bool dismissForm(std::uint64_t formId);
  // The form fails with that error and leaves the screen. False when that form is not on screen.
  static bool failForm(std::uint64_t formId, long code, const std::string& description);

  // The device host's autopilot hears of every update started and every form shown, on the thread
  // that started it. One pair at a time; setting another replaces it.
  static void setObservers(std::function<void(const PendingConsentUpdate&)> updateStarted,
                           std::function<void(const ConsentFormOnScreen&)> formShown);
};
