/*
 * Ties each enum case to its text by position, so one function indexes the array with the case's
 * ordinal and the other searches it to get the case back.
 */
#pragma once
// The names of the interstitial events: each event is sent under its case's raw value.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "AdMobPlugin/RawValues.h"

enum class InterstitialAdPluginEvents { Loaded, FailedToLoad, Showed, FailedToShow, Dismissed, AdImpression };

// Same order as the enum: FailedToShow is ordinal 3, so rawValue reads index 3,
// "interstitialAdFailedToShow".
inline constexpr std::array<std::string_view, 6> kInterstitialAdPluginEventsRawValues = {
    "interstitialAdLoaded",    "interstitialAdFailedToLoad", "interstitialAdShowed",
    "interstitialAdFailedToShow", "interstitialAdDismissed",  "interstitialAdImpression"};

inline std::string rawValue(InterstitialAdPluginEvents event) {
  return std::string(kInterstitialAdPluginEventsRawValues[static_cast<std::size_t>(event)]);
}

inline std::optional<InterstitialAdPluginEvents> interstitialAdPluginEventsFromRawValue(std::string_view text) {
  return caseFromRawValue<InterstitialAdPluginEvents>(kInterstitialAdPluginEventsRawValues, text);
}
