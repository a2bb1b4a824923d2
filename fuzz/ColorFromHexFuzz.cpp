// A style colour from any text: a colour only from six or eight hexadecimal digits (after trimming
// and one "#", with one "+" the integer parse takes), every component from 0 to 1, opaque for six.
#include <cstdint>
#include <string>

#include "AdMobPlugin/PluginNativeAdView/PluginNativeAdView.h"
#include "AdMobPlugin/TrimmedText.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto color = PluginNativeAdView::colorFromHex(text);
  if (!color) return 0;
  std::string hex = trimmedWhitespaceAndNewlines(text);
  if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
  fuzzCheck(hex.size() == 6 || hex.size() == 8, "a colour from \"" + hex + "\", neither six nor eight characters");
  for (std::size_t i = 0; i < hex.size(); ++i)
    fuzzCheck(std::isxdigit(static_cast<unsigned char>(hex[i])) || (i == 0 && hex[i] == '+' && hex.size() > 1),
              "a colour from a text that is not hexadecimal: \"" + hex + "\"");
  for (const double component : {color->red(), color->green(), color->blue(), color->alpha()})
    fuzzCheck(component >= 0 && component <= 1, "a colour component outside 0 to 1");
  if (hex.size() == 6) fuzzCheck(color->alpha() == 1, "six digits that are not opaque");
  return 0;
}
