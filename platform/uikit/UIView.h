#pragma once
// Views: a frame in the superview's coordinates, bounds, subviews in order, the superview (weak) and
// the window the view is in, if any; a tag, safe-area insets with their layout guide, and the layout
// constraints added to it, which place their views as soon as they are added.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIEdgeInsets.h"

class UIWindow;
class UILayoutGuide;
class NSLayoutConstraint;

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

  std::int64_t tag() const { return tag_; }
  void setTag(std::int64_t tag) { tag_ = tag; }
  // This view or the first descendant, depth first, with the tag; none when there is none.
  std::shared_ptr<UIView> viewWithTag(std::int64_t tag);

  bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool translates) { translatesAutoresizingMask_ = translates; }

  // Zero unless the device sets them (UIKitControl::setSafeAreaInsets).
  UIEdgeInsets safeAreaInsets() const { return safeAreaInsets_; }
  std::shared_ptr<UILayoutGuide> safeAreaLayoutGuide();

  // Keeps the constraints and lays out their views at once (a view leaving its superview takes the
  // superview's constraints on it along): each view gets one new frame, with
  // every constraint on it applied in the order added.
  void addConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
  const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const { return constraints_; }

 private:
  friend class UIKitControl;
  CGRect frame_;
  CGPoint boundsOrigin_;
  bool hidden_ = false;
  std::vector<std::shared_ptr<UIView>> subviews_;
  std::weak_ptr<UIView> superview_;
  std::int64_t tag_ = 0;
  bool translatesAutoresizingMask_ = true;
  UIEdgeInsets safeAreaInsets_;
  std::shared_ptr<UILayoutGuide> safeAreaLayoutGuide_;
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints_;
};
