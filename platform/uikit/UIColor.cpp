#include "platform/uikit/UIColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string UIColor::hexString() const {
  auto byte = [](double component) {
    const double clamped = std::isnan(component) ? 0 : std::clamp(component, 0.0, 1.0);
    return static_cast<unsigned>(std::lround(clamped * 255));
  };
  char text[10];
  if (byte(alpha_) == 255)
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(red_), byte(green_), byte(blue_));
  else
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(red_), byte(green_), byte(blue_), byte(alpha_));
  return text;
}
