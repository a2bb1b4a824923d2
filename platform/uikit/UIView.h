#pragma once
// Views: a frame in the superview's coordinates, bounds, subviews in order, the superview (weak) and
// the window the view is in, if any.
#include <memory>
#include <vector>

#include "platform/uikit/CGGeometry.h"

class UIWindow;

class UIResponder {
 public:
  virtual ~UIResponder() = default;
};

class UIView : public UIResponder, public std::enable_shared_from_this<UIView> {
 public:
  UIView() = default;
  explicit UIView(CGRect frame) : frame_(frame) {}

  CGRect frame() const { return frame_; }
  virtual void setFrame(CGRect frame) { frame_ = frame; }
  CGRect bounds() const { return CGRect::make(boundsOrigin_.x, boundsOrigin_.y, frame_.size.width, frame_.size.height); }
  void setBoundsOrigin(CGPoint origin) { boundsOrigin_ = origin; }

  bool isHidden() const { return hidden_; }
  virtual void setHidden(bool hidden) { hidden_ = hidden; }

  const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
  std::shared_ptr<UIView> superview() const { return superview_.lock(); }
  // The window at the root of this view's superview chain (the view itself if it is a window).
  virtual std::shared_ptr<UIWindow> window() const;

  void addSubview(const std::shared_ptr<UIView>& view);
  void removeFromSuperview();

  // Called after the view joined or left a superview.
  virtual void didMoveToSuperview() {}

 private:
  CGRect frame_;
  CGPoint boundsOrigin_;
  bool hidden_ = false;
  std::vector<std::shared_ptr<UIView>> subviews_;
  std::weak_ptr<UIView> superview_;
};
