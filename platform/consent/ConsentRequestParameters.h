#pragma once
// The parameters of a consent-information update: optional debug settings and the
// under-age-of-consent tag.
#include <memory>

#include "platform/consent/ConsentDebugSettings.h"

struct ConsentRequestParameters {
  std::shared_ptr<const ConsentDebugSettings> debugSettings;
  bool tagForUnderAgeOfConsent = false;
};
