#pragma once
// The banner size names script may give as "adSize"; each case's raw value is its own name.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "AdMobPlugin/RawValues.h"

enum class BannerAdSizeEnum { BANNER, FULL_BANNER, LARGE_BANNER, LEADERBOARD, MEDIUM_RECTANGLE, WIDE_SKYSCRAPER, ADAPTIVE_BANNER };

inline constexpr std::array<std::string_view, 7> kBannerAdSizeEnumRawValues = {
    "BANNER", "FULL_BANNER", "LARGE_BANNER", "LEADERBOARD", "MEDIUM_RECTANGLE", "WIDE_SKYSCRAPER", "ADAPTIVE_BANNER"};

inline std::string rawValue(BannerAdSizeEnum size) { return std::string(kBannerAdSizeEnumRawValues[static_cast<std::size_t>(size)]); }

inline std::optional<BannerAdSizeEnum> bannerAdSizeEnumFromRawValue(std::string_view text) {
  return caseFromRawValue<BannerAdSizeEnum>(kBannerAdSizeEnumRawValues, text);
}
