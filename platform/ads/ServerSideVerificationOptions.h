#pragma once
// What a rewarded ad passes on to the publisher's server when the reward is earned: a custom reward
// string and a user identifier, each optional.
#include <optional>
#include <string>

struct ServerSideVerificationOptions {
  std::optional<std::string> customRewardString;
  std::optional<std::string> userIdentifier;
};
