#pragma once
// The kinds of native-ad event: each is sent under its case's raw value.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "AdMobPlugin/RawValues.h"

enum class NativeAdEvent { Loaded, FailedToLoad, Clicked, Impression, Opened, Closed, Paid };

inline constexpr std::array<std::string_view, 7> kNativeAdEventRawValues = {
    "nativeAdLoaded", "nativeAdFailedToLoad", "nativeAdClicked", "nativeAdImpression", "nativeAdOpened", "nativeAdClosed", "nativeAdPaid"};

inline std::string rawValue(NativeAdEvent event) { return std::string(kNativeAdEventRawValues[static_cast<std::size_t>(event)]); }

inline std::optional<NativeAdEvent> nativeAdEventFromRawValue(std::string_view text) {
  return caseFromRawValue<NativeAdEvent>(kNativeAdEventRawValues, text);
}
