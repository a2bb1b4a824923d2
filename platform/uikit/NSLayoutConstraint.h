#pragma once
// A layout constraint: an attribute of a view equals an attribute of another view or layout guide,
// times a multiplier, plus a constant. The stand-in knows the attributes the system uses. It holds
// its items weakly, as the views that keep constraints are often their items.
#include <memory>

#include "platform/uikit/CGGeometry.h"

class UIView;
class UILayoutGuide;

enum class NSLayoutAttribute { Top, Bottom, CenterX };
enum class NSLayoutRelation { Equal };

class NSLayoutConstraint {
 public:
  // The second item is a view or a layout guide; exactly one of them is set.
  struct Item {
    std::shared_ptr<UIView> view;
    std::shared_ptr<UILayoutGuide> guide;
  };

  static std::shared_ptr<NSLayoutConstraint> constraintWithItem(std::shared_ptr<UIView> view, NSLayoutAttribute attribute,
                                                                NSLayoutRelation relation, Item toItem, NSLayoutAttribute toAttribute,
                                                                CGFloat multiplier, CGFloat constant);

  std::shared_ptr<UIView> firstItem() const { return firstItem_.lock(); }
  NSLayoutAttribute firstAttribute() const { return firstAttribute_; }
  Item secondItem() const { return Item{secondView_.lock(), secondGuide_.lock()}; }
  NSLayoutAttribute secondAttribute() const { return secondAttribute_; }
  CGFloat multiplier() const { return multiplier_; }
  CGFloat constant() const { return constant_; }

  // The first item's frame, in its superview's coordinates, once this constraint holds.
  CGRect apply(CGRect frame) const;

 private:
  std::weak_ptr<UIView> firstItem_;
  NSLayoutAttribute firstAttribute_ = NSLayoutAttribute::Top;
  std::weak_ptr<UIView> secondView_;
  std::weak_ptr<UILayoutGuide> secondGuide_;
  NSLayoutAttribute secondAttribute_ = NSLayoutAttribute::Top;
  CGFloat multiplier_ = 1;
  CGFloat constant_ = 0;
};
