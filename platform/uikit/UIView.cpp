#include "platform/uikit/UIView.h"

#include <algorithm>

#include "platform/uikit/UIWindow.h"

std::shared_ptr<UIWindow> UIView::window() const {
  auto up = superview();
  return up ? up->window() : nullptr;
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
  if (!view || view.get() == this) return;
  view->removeFromSuperview();
  subviews_.push_back(view);
  view->superview_ = weak_from_this();
  view->didMoveToSuperview();
}

void UIView::removeFromSuperview() {
  auto up = superview_.lock();
  if (!up) return;
  auto self = shared_from_this();
  auto& siblings = up->subviews_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  superview_.reset();
  didMoveToSuperview();
}
