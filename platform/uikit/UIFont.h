#pragma once
// A font of the system's typeface: its point size and whether it is the bold face.
#include <memory>

#include "platform/uikit/CGGeometry.h"

class UIFont {
 public:
  UIFont(CGFloat pointSize, bool bold) : pointSize_(pointSize), bold_(bold) {}

  static std::shared_ptr<UIFont> systemFontOfSize(CGFloat size) { return std::make_shared<UIFont>(size, false); }
  static std::shared_ptr<UIFont> boldSystemFontOfSize(CGFloat size) { return std::make_shared<UIFont>(size, true); }

  CGFloat pointSize() const { return pointSize_; }
  bool isBold() const { return bold_; }

 private:
  CGFloat pointSize_;
  bool bold_;
};

using UIFontPtr = std::shared_ptr<const UIFont>;
