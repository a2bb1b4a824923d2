#pragma once
// Control face of the secure random source: make it fail, for tests and the device host.
#include <optional>

#include "platform/crypto/SecRandom.h"

class SecRandomControl {
 public:
  // While a status is set, every SecRandomCopyBytes answers it and writes nothing; none restores it.
  static void setFailure(std::optional<OSStatus> status);
};
