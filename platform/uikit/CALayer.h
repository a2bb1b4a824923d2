#pragma once
// The drawing layer behind a view: its corner radius and its border.
#include <memory>

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIColor.h"

class CALayer {
 public:
  CGFloat cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(CGFloat radius) { cornerRadius_ = radius; }
  CGFloat borderWidth() const { return borderWidth_; }
  void setBorderWidth(CGFloat width) { borderWidth_ = width; }
  // Opaque black until set, as a layer's border colour starts.
  UIColorPtr borderColor() const { return borderColor_; }
  void setBorderColor(UIColorPtr color) { borderColor_ = std::move(color); }

 private:
  CGFloat cornerRadius_ = 0;
  CGFloat borderWidth_ = 0;
  UIColorPtr borderColor_ = UIColor::blackColor();
};
