#pragma once
// Debug settings of a consent-information update: the geography the update pretends the device is
// in, and the devices that may use it.
#include <cstdint>
#include <string>
#include <vector>

struct ConsentDebugSettings {
  std::int64_t geography = 0;
  std::vector<std::string> testDeviceIdentifiers;
};
