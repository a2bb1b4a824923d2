#pragma once
// Insets from each edge of a rectangle, in points.
#include "platform/uikit/CGGeometry.h"

struct UIEdgeInsets {
  CGFloat top = 0, left = 0, bottom = 0, right = 0;
  friend bool operator==(const UIEdgeInsets&, const UIEdgeInsets&) = default;
};
