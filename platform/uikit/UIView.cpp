#include "platform/uikit/UIView.h"

#include <algorithm>

#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UILayoutGuide.h"
#include "platform/uikit/UIWindow.h"

std::shared_ptr<UIWindow> UIView::window() const {
  auto up = superview();
  return up ? up->window() : nullptr;
}

void UIView::setFrame(CGRect frame) {
  const bool resized = frame.size != frame_.size;
  frame_ = frame;
  if (resized) layoutSubviews();
}

namespace {

// Where the origin of the view's bounds lies in its root's coordinate space.
CGPoint offsetInRoot(const UIView& view) {
  CGPoint offset;
  for (const UIView* v = &view; v;) {
    auto up = v->superview();
    if (!up) break;
    offset.x += v->frame().origin.x - v->bounds().origin.x;
    offset.y += v->frame().origin.y - v->bounds().origin.y;
    v = up.get();
  }
  return offset;
}

}  // namespace

CGRect UIView::convertRectToCoordinateSpace(CGRect rect, const UIView& view) const {
  const CGPoint from = offsetInRoot(*this), to = offsetInRoot(view);
  return CGRectOffset(rect, from.x - to.x, from.y - to.y);
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& subview) {
  const auto view = subview;  // the argument may be an element of subviews_
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  subviews_.erase(it);
  subviews_.push_back(view);
}

bool UIView::isDescendantOfView(const UIView& view) const {
  for (const UIView* v = this; v;) {
    if (v == &view) return true;
    auto up = v->superview();
    v = up.get();
  }
  return false;
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
  if (!view || view.get() == this) return;
  // Added again to the same superview, the view only comes to the front of its siblings.
  if (view->superview().get() == this) {
    subviews_.erase(std::remove(subviews_.begin(), subviews_.end(), view), subviews_.end());
    subviews_.push_back(view);
    return;
  }
  view->removeFromSuperview();
  subviews_.push_back(view);
  view->superview_ = weak_from_this();
  view->didMoveToSuperview();
}

void UIView::insertSubview(const std::shared_ptr<UIView>& view, std::size_t index) {
  if (!view || view.get() == this) return;
  const auto keep = view;
  keep->removeFromSuperview();
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), keep);
  keep->superview_ = weak_from_this();
  keep->didMoveToSuperview();
}

void UIView::removeFromSuperview() {
  auto up = superview_.lock();
  if (!up) return;
  auto self = shared_from_this();
  auto& siblings = up->subviews_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  // The superview's constraints on the view go with it.
  std::erase_if(up->constraints_, [&](const auto& c) { return c->firstItem() == self || c->secondItem().view == self; });
  superview_.reset();
  didMoveToSuperview();
}

std::shared_ptr<UIView> UIView::viewWithTag(std::int64_t tag) {
  if (tag_ == tag) return shared_from_this();
  for (const auto& subview : subviews_)
    if (auto found = subview->viewWithTag(tag)) return found;
  return nullptr;
}

std::shared_ptr<UILayoutGuide> UIView::safeAreaLayoutGuide() {
  if (!safeAreaLayoutGuide_) safeAreaLayoutGuide_ = std::make_shared<UILayoutGuide>(weak_from_this());
  return safeAreaLayoutGuide_;
}

void UIView::addConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
  constraints_.insert(constraints_.end(), constraints.begin(), constraints.end());
  std::vector<std::shared_ptr<UIView>> placed;
  for (const auto& constraint : constraints)
    if (constraint->firstItem() && std::find(placed.begin(), placed.end(), constraint->firstItem()) == placed.end())
      placed.push_back(constraint->firstItem());
  for (const auto& view : placed) {
    CGRect frame = view->frame();
    for (const auto& constraint : constraints_)
      if (constraint->firstItem() == view) frame = constraint->apply(frame);
    view->setFrame(frame);
  }
}
