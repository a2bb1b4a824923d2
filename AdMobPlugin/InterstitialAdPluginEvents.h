#pragma once
// The names of the interstitial events: each event is sent under its case's raw value.
#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class InterstitialAdPluginEvents { Loaded, FailedToLoad, Showed, FailedToShow, Dismissed, AdImpression };

inline constexpr std::array<std::string_view, 6> kInterstitialAdPluginEventsRawValues = {
    "interstitialAdLoaded",    "interstitialAdFailedToLoad", "interstitialAdShowed",
    "interstitialAdFailedToShow", "interstitialAdDismissed",  "interstitialAdImpression"};

inline std::string rawValue(InterstitialAdPluginEvents event) {
  return std::string(kInterstitialAdPluginEventsRawValues[static_cast<std::size_t>(event)]);
}

// The case whose raw value is exactly the text (case-sensitive); none for any other text.
inline std::optional<InterstitialAdPluginEvents> interstitialAdPluginEventsFromRawValue(std::string_view text) {
  for (std::size_t i = 0; i < kInterstitialAdPluginEventsRawValues.size(); ++i)
    if (kInterstitialAdPluginEventsRawValues[i] == text) return static_cast<InterstitialAdPluginEvents>(i);
  return std::nullopt;
}
