#pragma once
// The user's consent as the consent SDK knows it. The SDK may report numbers beyond these.
#include <cstdint>

enum class ConsentStatus : std::int64_t { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3 };
