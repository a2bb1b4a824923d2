#pragma once
// What the consent information holds, as the numbers the SDK reports (any number, also one it does
// not define).
#include <cstdint>

struct ConsentStatuses {
  std::int64_t consentStatus = 0;
  std::int64_t formStatus = 0;
  bool canRequestAds = false;
  std::int64_t privacyOptionsRequirementStatus = 0;
};
