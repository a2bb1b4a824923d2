/*
 * Maps each case to its text through its position in a parallel array, and back through a search
 * that gives none for an unknown text.
 */
#pragma once
// The names of the rewarded ad events: each event is sent under its case's raw value.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "AdMobPlugin/RawValues.h"

enum class RewardAdPluginEvents { adClicked, Loaded, FailedToLoad, Showed, FailedToShow, Dismissed, Rewarded, AdImpression };

// Order must follow the enum, where adClicked comes first: Rewarded is ordinal 6 and reads index
// 6, whose text ends in "Reward", not "Rewarded".
inline constexpr std::array<std::string_view, 8> kRewardAdPluginEventsRawValues = {
    "onRewardedVideoAdClicked",      "onRewardedVideoAdLoaded",    "onRewardedVideoAdFailedToLoad", "onRewardedVideoAdShowed",
    "onRewardedVideoAdFailedToShow", "onRewardedVideoAdDismissed", "onRewardedVideoAdReward",       "onRewardedVideoAdImpression"};

inline std::string rawValue(RewardAdPluginEvents event) { return std::string(kRewardAdPluginEventsRawValues[static_cast<std::size_t>(event)]); }

inline std::optional<RewardAdPluginEvents> rewardAdPluginEventsFromRawValue(std::string_view text) {
  return caseFromRawValue<RewardAdPluginEvents>(kRewardAdPluginEventsRawValues, text);
}
