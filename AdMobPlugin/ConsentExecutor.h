#pragma once
// Runs the consent flow of the consent SDK for the page: reports the outcome of a
// consent-information update, and shows the consent and privacy-options forms from the root view
// controller. It keeps no consent state: the statuses are read from the SDK's shared consent
// information each time they are reported.
#include <memory>

#include "platform/foundation/NSError.h"
#include "platform/foundation/WeakReference.h"
#include "platform/runtime/PluginCall.h"

class AdMobPlugin;

class ConsentExecutor : public std::enable_shared_from_this<ConsentExecutor> {
 public:
  // The owning plugin, set by its load hook; the forms need it to find the root view controller.
  WeakReference<AdMobPlugin> plugin;

  // Main queue.
  void showConsentForm(const CallPtr& call);
  void showPrivacyOptionsForm(const CallPtr& call);
  // The completion of the consent-information update; runs where the SDK delivers it.
  void onConsentInfoUpdated(const ErrorPtr& error, const CallPtr& call);
};
