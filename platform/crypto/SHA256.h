#pragma once
// SHA-256 over bytes: the 32-byte digest, in order.
#include <array>
#include <cstdint>

#include "platform/foundation/Data.h"

using SHA256Digest = std::array<std::uint8_t, 32>;

struct SHA256 {
  static SHA256Digest hash(const Data& data);
};
