#pragma once
// Whether a consent form can be loaded for this user. The SDK may report numbers beyond these.
#include <cstdint>

enum class FormStatus : std::int64_t { Unknown = 0, Available = 1, Unavailable = 2 };
