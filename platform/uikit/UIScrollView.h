#pragma once
// A view that scrolls its content: the content offset is the origin of its bounds, so its subviews
// move up as it scrolls down. Its content size and zoom scale are what the content says; the
// content offset can be observed (key-value observation of "contentOffset").
#include <memory>

#include "platform/foundation/NSKeyValueObservation.h"
#include "platform/uikit/UIView.h"

class UIScrollView : public UIView {
 public:
  UIScrollView() = default;
  explicit UIScrollView(CGRect frame) : UIView(frame) {}

  CGPoint contentOffset() const { return bounds().origin; }
  // Observers hear of every change, on this thread, before this returns.
  void setContentOffset(CGPoint offset);

  CGSize contentSize() const { return contentSize_; }
  void setContentSize(CGSize size) { contentSize_ = size; }
  CGFloat zoomScale() const { return zoomScale_; }
  void setZoomScale(CGFloat scale) { zoomScale_ = scale; }

  using ContentOffsetHandler = std::function<void(UIScrollView&, const NSKeyValueObservedChange<CGPoint>&)>;
  // Observes "contentOffset"; the handler runs while the token lives.
  std::shared_ptr<NSKeyValueObservation> observeContentOffset(unsigned options, ContentOffsetHandler handler);
  bool hasContentOffsetObservers() const { return !contentOffsetObservers_.empty(); }

 private:
  CGSize contentSize_;
  CGFloat zoomScale_ = 1;
  KeyValueObservers<CGPoint> contentOffsetObservers_;
};
