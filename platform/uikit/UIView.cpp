#include "platform/uikit/UIView.h"

#include <algorithm>

#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UILayoutGuide.h"
#include "platform/uikit/UIWindow.h"

std::shared_ptr<UIWindow> UIView::window() const {
  auto up = superview();
  return up ? up->window() : nullptr;
}

UIView::~UIView() {
  // Subviews that live on keep no pointer to this view.
  for (const auto& subview : subviews_) subview->setSuperview(nullptr);
}

void UIView::setSuperview(UIView* superview) {
  superview_ = superview ? superview->weak_from_this() : std::weak_ptr<UIView>();
  // A superview that no shared reference owns is no superview, for walks as for superview().
  superviewPointer_ = superview_.expired() ? nullptr : superview;
}

void UIView::setFrame(CGRect frame) {
  frame = CGRectStandardize(frame);
  const bool resized = frame.size != frame_.size;
  frame_ = frame;
  if (resized) layoutSubviews();
}

CGPoint UIView::offsetInRoot() const {
  CGPoint offset;
  for (const UIView* v = this; v->superviewPointer_; v = v->superviewPointer_) {
    offset.x += v->frame_.origin.x - v->boundsOrigin_.x;
    offset.y += v->frame_.origin.y - v->boundsOrigin_.y;
  }
  return offset;
}

CGRect UIView::convertRectToCoordinateSpace(CGRect rect, const UIView& view) const {
  const CGPoint from = offsetInRoot(), to = view.offsetInRoot();
  return CGRectOffset(rect, from.x - to.x, from.y - to.y);
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& subview) {
  auto it = std::find(subviews_.begin(), subviews_.end(), subview);
  if (it != subviews_.end()) std::rotate(it, it + 1, subviews_.end());
}

bool UIView::isDescendantOfView(const UIView& view) const {
  for (const UIView* v = this; v; v = v->superviewPointer_)
    if (v == &view) return true;
  return false;
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
  if (!view || view.get() == this) return;
  // Added again to the same superview, the view only comes to the front of its siblings.
  if (view->superviewPointer_ == this) {
    bringSubviewToFront(view);
    return;
  }
  view->removeFromSuperview();
  subviews_.push_back(view);
  view->setSuperview(this);
  view->didMoveToSuperview();
}

void UIView::insertSubview(const std::shared_ptr<UIView>& view, std::size_t index) {
  if (!view || view.get() == this) return;
  const auto keep = view;
  keep->removeFromSuperview();
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), keep);
  keep->setSuperview(this);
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
  setSuperview(nullptr);
  didMoveToSuperview();
}

std::shared_ptr<UIView> UIView::viewWithTag(std::int64_t tag) {
  // Tags start at 0, so asking for 0 answers this view itself unless it was tagged.
  if (tag_ == tag) return shared_from_this();
  for (const auto& subview : subviews_)
    if (auto found = subview->viewWithTag(tag)) return found;
  return nullptr;
}

std::shared_ptr<UILayoutGuide> UIView::safeAreaLayoutGuide() {
  // The guide gets a weak pointer, as a strong one would form a cycle with its view.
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
    // Goes through the constraints kept from earlier calls too, each working on the frame the one
    // before it left.
    for (const auto& constraint : constraints_)
      if (constraint->firstItem() == view) frame = constraint->apply(frame);
    view->setFrame(frame);
  }
}
