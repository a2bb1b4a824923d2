#pragma once
// Extra parameters an ad request hands to the ad network ({"npa": "1"} asks for ads that are not
// personalised).
#include <map>
#include <string>

struct AdNetworkExtras {
  std::map<std::string, std::string> additionalParameters;
};
