/*
 * Converts between cases and texts by shared position: a case's ordinal indexes the array, and a
 * text's index, once found, is cast back to the case.
 */
#pragma once
// The names of the rewarded interstitial ad events: each event is sent under its case's raw value.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "AdMobPlugin/RawValues.h"

enum class RewardInterstitialAdPluginEvents { Loaded, FailedToLoad, Showed, FailedToShow, Dismissed, Rewarded, AdImpression };

// A case inserted in the enum needs its text at the same index here, or later cases take a
// neighbour's name; Rewarded, ordinal 5, reads "onRewardedInterstitialAdReward".
inline constexpr std::array<std::string_view, 7> kRewardInterstitialAdPluginEventsRawValues = {
    "onRewardedInterstitialAdLoaded",   "onRewardedInterstitialAdFailedToLoad", "onRewardedInterstitialAdShowed",
    "onRewardedInterstitialAdFailedToShow", "onRewardedInterstitialAdDismissed", "onRewardedInterstitialAdReward",
    "onRewardedInterstitialAdImpression"};

inline std::string rawValue(RewardInterstitialAdPluginEvents event) {
  return std::string(kRewardInterstitialAdPluginEventsRawValues[static_cast<std::size_t>(event)]);
}

inline std::optional<RewardInterstitialAdPluginEvents> rewardInterstitialAdPluginEventsFromRawValue(std::string_view text) {
  return caseFromRawValue<RewardInterstitialAdPluginEvents>(kRewardInterstitialAdPluginEventsRawValues, text);
}
