#pragma once
// Whether the app must offer the user an entry point to the privacy-options form. The SDK may
// report numbers beyond these.
#include <cstdint>

enum class PrivacyOptionsRequirementStatus : std::int64_t { Unknown = 0, Required = 1, NotRequired = 2 };
