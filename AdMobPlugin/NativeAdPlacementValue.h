#pragma once
// One placement of a native ad as the page reported it: the slot it is for, the generation that
// orders placements of one ad, the ad's frame and the rectangle outside which the ad is cut off.
// With the readers of the page's rectangle and placement objects.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/JSON.h"
#include "platform/uikit/CGGeometry.h"

struct NativeAdPlacementValue {
  std::string feedId;
  std::string slotKey;
  std::int64_t generation = 0;
  CGRect rect;
  CGRect clip;
};

// The rectangle of an object with numbers "x", "y", "width" and "height"; none when any is missing
// or not a number.
std::optional<CGRect> rectValue(const json& object);
// The placement an object describes for the call's feed; none unless it is visible, for that feed,
// and has a slot key, a generation and two rectangles of positive width and height.
std::optional<NativeAdPlacementValue> placementValue(const json& object, const std::string& feedId);
