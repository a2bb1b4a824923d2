#include "platform/uikit/UIScrollView.h"

void UIScrollView::setContentOffset(CGPoint offset) {
  const CGPoint old = contentOffset();
  setBoundsOrigin(offset);
  contentOffsetObservers_.didChange(old, offset);
}

std::shared_ptr<NSKeyValueObservation> UIScrollView::observeContentOffset(unsigned options, ContentOffsetHandler handler) {
  // The handler reaches the scroll view weakly: an observation keeps nothing alive.
  std::weak_ptr<UIView> weakSelf = weak_from_this();
  return contentOffsetObservers_.observe(
      options,
      [weakSelf, handler = std::move(handler)](const NSKeyValueObservedChange<CGPoint>& change) {
        if (auto self = weakSelf.lock()) handler(static_cast<UIScrollView&>(*self), change);
      },
      contentOffset());
}
