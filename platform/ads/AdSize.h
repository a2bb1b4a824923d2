#pragma once
// A banner ad size: its size in points and a name for what the device shows. The fixed sizes are
// made with adSizeFor; the SDK also offers a portrait smart-banner size and anchored adaptive sizes.
#include <string>

#include "platform/uikit/CGGeometry.h"

struct AdSize {
  CGSize size;
  std::string name;  // "320x50", "smartBannerPortrait", "anchoredAdaptive"
};

inline AdSize adSizeFor(CGSize size) {
  auto whole = [](CGFloat v) { return std::to_string(static_cast<long long>(v)); };
  return AdSize{size, whole(size.width) + "x" + whole(size.height)};
}

// The portrait smart banner: a phone's full-width strip, 50 points high.
inline const AdSize kAdSizeSmartBannerPortrait{CGSize{320, 50}, "smartBannerPortrait"};

// The anchored adaptive banner for the current orientation at that width: about a sixth as high
// as it is wide, from 50 to 90 points.
inline AdSize currentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(CGFloat width) {
  CGFloat height = static_cast<CGFloat>(static_cast<long long>(width / 6.4 + 0.5));
  height = std::clamp<CGFloat>(height, 50, 90);
  return AdSize{CGSize{width, height}, "anchoredAdaptive"};
}
