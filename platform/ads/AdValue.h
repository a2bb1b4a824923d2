#pragma once
// What an ad earned, as the ad network reports it: an exact amount in a currency, and how precise
// the amount is.
#include <string>

#include "platform/foundation/NSDecimalNumber.h"

struct AdValue {
  enum class Precision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };

  NSDecimalNumber value;
  std::string currencyCode;
  Precision precision = Precision::Unknown;
};
