#pragma once
// The consent SDK's shared consent information: the update from the consent server, the statuses
// it holds, and its reset. Any thread may read the statuses.
#include <functional>
#include <memory>

#include "platform/consent/ConsentRequestParameters.h"
#include "platform/consent/ConsentStatus.h"
#include "platform/consent/FormStatus.h"
#include "platform/consent/PrivacyOptionsRequirementStatus.h"
#include "platform/foundation/NSError.h"

class ConsentInformation {
 public:
  static ConsentInformation& sharedInstance();

  // The completion gets none on success, else the error, on a thread of the SDK's own (not the
  // main thread).
  void requestConsentInfoUpdateWithParameters(std::shared_ptr<const ConsentRequestParameters> parameters,
                                              std::function<void(ErrorPtr)> completion);
  ConsentStatus consentStatus() const;
  FormStatus formStatus() const;
  bool canRequestAds() const;
  PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const;
  // Forgets the stored consent: every status back to unknown.
  void reset();
};
