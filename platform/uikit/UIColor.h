#pragma once
// A colour: red, green, blue and alpha components from 0 to 1, with UIKit's standard colours.
#include <memory>
#include <string>

class UIColor {
 public:
  UIColor(double red, double green, double blue, double alpha) : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

  static std::shared_ptr<UIColor> colorWithRed(double red, double green, double blue, double alpha) {
    return std::make_shared<UIColor>(red, green, blue, alpha);
  }
  static std::shared_ptr<UIColor> whiteColor() { return colorWithRed(1, 1, 1, 1); }
  static std::shared_ptr<UIColor> blackColor() { return colorWithRed(0, 0, 0, 1); }
  static std::shared_ptr<UIColor> clearColor() { return colorWithRed(0, 0, 0, 0); }
  // A third of white.
  static std::shared_ptr<UIColor> darkGrayColor() { return colorWithRed(1.0 / 3, 1.0 / 3, 1.0 / 3, 1); }

  double red() const { return red_; }
  double green() const { return green_; }
  double blue() const { return blue_; }
  double alpha() const { return alpha_; }

  // "#RRGGBB", or "#RRGGBBAA" when not opaque: how a transcript or a picture names the colour.
  std::string hexString() const;

  friend bool operator==(const UIColor&, const UIColor&) = default;

 private:
  double red_, green_, blue_, alpha_;
};

using UIColorPtr = std::shared_ptr<const UIColor>;
