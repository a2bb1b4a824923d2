#include "platform/consent/ConsentInformation.h"

#include "platform/PlatformContext.h"
#include "platform/consent/ConsentState.h"

ConsentInformation& ConsentInformation::sharedInstance() { return PlatformContext::current().service<ConsentInformation>(); }

// The update waits for the consent server, which the control face plays.
void ConsentInformation::requestConsentInfoUpdateWithParameters(std::shared_ptr<const ConsentRequestParameters> parameters,
                                                                std::function<void(ErrorPtr)> completion) {
  json fields{{"tagForUnderAgeOfConsent", parameters && parameters->tagForUnderAgeOfConsent}, {"debugSettings", nullptr}};
  if (parameters && parameters->debugSettings)
    fields["debugSettings"] = json{{"geography", parameters->debugSettings->geography},
                                   {"testDeviceIdentifiers", parameters->debugSettings->testDeviceIdentifiers}};
  PlatformContext::current().recorder().recordPlatform("consent.requestConsentInfoUpdate", std::move(fields));
  ConsentState::shared().addUpdate(std::move(parameters), std::move(completion));
}

// The cast keeps numbers the enum does not name: a stored 7 comes out as a value equal to no
// enumerator, so a switch over it needs a fallback.
ConsentStatus ConsentInformation::consentStatus() const { return static_cast<ConsentStatus>(ConsentState::shared().statuses().consentStatus); }

FormStatus ConsentInformation::formStatus() const { return static_cast<FormStatus>(ConsentState::shared().statuses().formStatus); }

bool ConsentInformation::canRequestAds() const { return ConsentState::shared().statuses().canRequestAds; }

PrivacyOptionsRequirementStatus ConsentInformation::privacyOptionsRequirementStatus() const {
  return static_cast<PrivacyOptionsRequirementStatus>(ConsentState::shared().statuses().privacyOptionsRequirementStatus);
}

void ConsentInformation::reset() { ConsentState::shared().reset(); }
