/*
 * Ties each banner event case to the text script listens for, with one table serving both
 * directions of the conversion.
 */
#pragma once
// The names of the banner events: each event is sent under its case's raw value.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "AdMobPlugin/RawValues.h"

enum class BannerAdPluginEvents { SizeChanged, Closed, FailedToLoad, Opened, Loaded, AdImpression, AdPaid };

// Indexed by the case's position, so a case added or moved above needs the same change here:
// Opened is 3 and gives "bannerAdOpened".
inline constexpr std::array<std::string_view, 7> kBannerAdPluginEventsRawValues = {
    "bannerAdSizeChanged", "bannerAdClosed", "bannerAdFailedToLoad", "bannerAdOpened",
    "bannerAdLoaded",      "bannerAdImpression", "bannerAdPaid"};

inline std::string rawValue(BannerAdPluginEvents event) {
  return std::string(kBannerAdPluginEventsRawValues[static_cast<std::size_t>(event)]);
}

inline std::optional<BannerAdPluginEvents> bannerAdPluginEventsFromRawValue(std::string_view text) {
  return caseFromRawValue<BannerAdPluginEvents>(kBannerAdPluginEventsRawValues, text);
}
