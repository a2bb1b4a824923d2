// The page's rectangle and placement objects, from any JSON: a rectangle only from four numbers, a
// placement only for the call's feed, visible, with a slot, a generation and two rectangles of
// positive width and height.
#include <cstdint>

#include "AdMobPlugin/NativeAdPlacementValue.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const json object = json::parse(data, data + size, nullptr, false);
  if (object.is_discarded()) return 0;
  if (const auto rect = rectValue(object)) {
    fuzzCheck(object.is_object() && object.contains("x") && object["x"].is_number(), "a rectangle without a number x");
    fuzzCheck(object["height"].is_number(), "a rectangle without a number height");
  }
  const json* candidates[] = {&object, object.is_object() && object.contains("p") ? &object["p"] : nullptr};
  for (const json* candidate : candidates) {
    if (!candidate) continue;
    const auto placement = placementValue(*candidate, "F");
    if (!placement) continue;
    fuzzCheck(placement->feedId == "F", "a placement for another feed");
    fuzzCheck((*candidate)["visible"] == true, "a placement that is not visible");
    for (const CGRect& r : {placement->rect, placement->clip})
      fuzzCheck(CGRectGetWidth(r) > 0 && CGRectGetHeight(r) > 0, "a placement rectangle without a positive size");
  }
  return 0;
}
