#include "platform/uikit/NSLayoutConstraint.h"

#include "platform/uikit/UILayoutGuide.h"
#include "platform/uikit/UIView.h"

namespace {

CGFloat valueOf(CGRect rect, NSLayoutAttribute attribute) {
  switch (attribute) {
    case NSLayoutAttribute::Top: return CGRectGetMinY(rect);
    case NSLayoutAttribute::Bottom: return CGRectGetMaxY(rect);
    case NSLayoutAttribute::CenterX: return rect.origin.x + rect.size.width / 2;
  }
  return 0;
}

}  // namespace

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraint::constraintWithItem(std::shared_ptr<UIView> view, NSLayoutAttribute attribute,
                                                                           NSLayoutRelation, Item toItem, NSLayoutAttribute toAttribute,
                                                                           CGFloat multiplier, CGFloat constant) {
  auto constraint = std::make_shared<NSLayoutConstraint>();
  constraint->firstItem_ = view;
  constraint->firstAttribute_ = attribute;
  constraint->secondView_ = toItem.view;
  constraint->secondGuide_ = toItem.guide;
  constraint->secondAttribute_ = toAttribute;
  constraint->multiplier_ = multiplier;
  constraint->constant_ = constant;
  return constraint;
}

// The second item is taken in the first item's superview's coordinates: the superview itself (its
// bounds), a guide of it, or a sibling (its frame).
CGRect NSLayoutConstraint::apply(CGRect frame) const {
  auto first = firstItem();
  auto superview = first ? first->superview() : nullptr;
  const Item second = secondItem();
  CGRect reference;
  // A guide takes precedence over a view. If neither is left, the reference stays all zero and the
  // target is just the constant.
  if (second.guide) reference = second.guide->layoutFrame();
  else if (second.view && second.view == superview) reference = superview->bounds();
  else if (second.view) reference = second.view->frame();
  const CGFloat target = valueOf(reference, secondAttribute_) * multiplier_ + constant_;
  switch (firstAttribute_) {
    case NSLayoutAttribute::Top: frame.origin.y = target; break;
    // The attribute is turned back into an origin using the frame's own size. Bottom to the bottom
    // of an 800-point-high superview with multiplier 1 and constant -20 gives target 780, so a
    // 50-point-high frame gets y 730.
    case NSLayoutAttribute::Bottom: frame.origin.y = target - frame.size.height; break;
    case NSLayoutAttribute::CenterX: frame.origin.x = target - frame.size.width / 2; break;
  }
  return frame;
}
