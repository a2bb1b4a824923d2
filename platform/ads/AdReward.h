#pragma once
// What a rewarded ad gives the user for watching it: a type (such as "coins") and an exact amount.
#include <string>

#include "platform/foundation/NSDecimalNumber.h"

struct AdReward {
  std::string type;
  NSDecimalNumber amount;
};
