#include "AdMobPlugin/NativeAdPlacementValue.h"

#include <cmath>
#include <limits>

#include "AdMobPlugin/NativeJsonMember.h"

namespace {

bool hasPositiveSize(const CGRect& r) { return CGRectGetWidth(r) > 0 && CGRectGetHeight(r) > 0; }

// A number's integer value, its fraction dropped toward zero; numbers beyond the 64-bit range take
// the nearest end of it, and NaN is 0.
std::int64_t truncatedInteger(const json& number) {
  if (number.is_number_integer()) {
    if (number.is_number_unsigned() && number.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::numeric_limits<std::int64_t>::max();
    return number.get<std::int64_t>();
  }
  const double value = std::trunc(number.get<double>());
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (value < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

}  // namespace

std::optional<CGRect> rectValue(const json& object) {
  double values[4];
  const char* keys[4] = {"x", "y", "width", "height"};
  for (int i = 0; i < 4; ++i) {
    const json* value = memberOrNone(object, keys[i]);
    if (!value || !value->is_number()) return std::nullopt;
    values[i] = value->get<double>();
  }
  return CGRectMake(values[0], values[1], values[2], values[3]);
}

std::optional<NativeAdPlacementValue> placementValue(const json& object, const std::string& feedId) {
  const json* visible = memberOrNone(object, "visible");
  if (!visible || !visible->is_boolean() || !visible->get<bool>()) return std::nullopt;
  const json* placementFeedId = memberOrNone(object, "feedId");
  if (!placementFeedId || !placementFeedId->is_string() || placementFeedId->get<std::string>() != feedId) return std::nullopt;
  const json* slotKey = memberOrNone(object, "slotKey");
  if (!slotKey || !slotKey->is_string()) return std::nullopt;
  const json* generation = memberOrNone(object, "generation");
  if (!generation || !generation->is_number()) return std::nullopt;
  const json* rectObject = memberOrNone(object, "rect");
  if (!rectObject || !rectObject->is_object()) return std::nullopt;
  const json* clipObject = memberOrNone(object, "clipRect");
  if (!clipObject || !clipObject->is_object()) return std::nullopt;
  const auto rect = rectValue(*rectObject);
  const auto clip = rectValue(*clipObject);
  if (!rect || !clip) return std::nullopt;
  if (!hasPositiveSize(*rect) || !hasPositiveSize(*clip)) return std::nullopt;
  return NativeAdPlacementValue{placementFeedId->get<std::string>(), slotKey->get<std::string>(), truncatedInteger(*generation), *rect, *clip};
}
