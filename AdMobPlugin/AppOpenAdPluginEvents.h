/*
 * Ties each app-open event case to the text script listens for, with one table serving both
 * directions of the conversion.
 */
#pragma once
// The names of the app-open events: each event is sent under its case's raw value.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "AdMobPlugin/RawValues.h"

enum class AppOpenAdPluginEvents { Loaded, FailedToLoad, Opened, Closed, FailedToShow, AdImpression };

// Indexed by the case's position, so both lists must keep the same order: FailedToLoad is 1 and
// gives "appOpenAdFailedToLoad".
inline constexpr std::array<std::string_view, 6> kAppOpenAdPluginEventsRawValues = {
    "appOpenAdLoaded", "appOpenAdFailedToLoad", "appOpenAdOpened", "appOpenAdClosed", "appOpenAdFailedToShow", "appOpenAdImpression"};

inline std::string rawValue(AppOpenAdPluginEvents event) { return std::string(kAppOpenAdPluginEventsRawValues[static_cast<std::size_t>(event)]); }

inline std::optional<AppOpenAdPluginEvents> appOpenAdPluginEventsFromRawValue(std::string_view text) {
  return caseFromRawValue<AppOpenAdPluginEvents>(kAppOpenAdPluginEventsRawValues, text);
}
