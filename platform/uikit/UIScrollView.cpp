#include "platform/uikit/UIScrollView.h"

void UIScrollView::setContentOffset(CGPoint offset) {
  const CGPoint old = contentOffset();
  setBoundsOrigin(offset);
  contentOffsetObservers_.didChange(old, offset);
}

std::shared_ptr<NSKeyValueObservation> UIScrollView::observeContentOffset(unsigned options, ContentOffsetHandler handler) {
  // A handler runs only inside this scroll view's own calls (the change, or the initial value here),
  // and its entry goes with the scroll view: it reaches the scroll view by a plain pointer, and an
  // observation keeps nothing alive.
  return contentOffsetObservers_.observe(
      options, [this, handler = std::move(handler)](const NSKeyValueObservedChange<CGPoint>& change) { handler(*this, change); },
      contentOffset());
}
