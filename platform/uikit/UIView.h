#pragma once
// Views: a frame in the superview's coordinates, bounds, subviews in order (back to front), the
// superview (weak) and the window the view is in, if any; a tag, safe-area insets with their layout
// guide, and the layout constraints added to it, which place their views as soon as they are added.
// What it looks like: hidden, background colour, clipping to its bounds, its layer's corners and
// border, its content mode; whether it takes touches. A view is laid out (layoutSubviews) each time
// its size changes.
//
// A frame given with a negative width or height is standardised: it reads back with its origin at
// its minimum corner and a non-negative size, and the bounds take that size.
//
// Views are confined to the main thread: made, changed, walked and released there, never two of
// those at once. The walks up the tree rest on that: each view knows its superview by a plain pointer
// as well as weakly, the superview clears it when the view leaves or the superview goes, and so a
// walk from a view the caller holds meets only live views without touching a reference count.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIEdgeInsets.h"

class UIWindow;
class UILayoutGuide;
class NSLayoutConstraint;

enum class UIViewContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill };

class UIResponder {
 public:
  virtual ~UIResponder() = default;
};

class UIView : public UIResponder, public std::enable_shared_from_this<UIView> {
 public:
  UIView() = default;
  explicit UIView(CGRect frame) : frame_(CGRectStandardize(frame)) {}

  virtual ~UIView();

  CGRect frame() const { return frame_; }
  // Standardised; a new size lays the view out.
  virtual void setFrame(CGRect frame);
  CGRect bounds() const { return CGRectMake(boundsOrigin_.x, boundsOrigin_.y, frame_.size.width, frame_.size.height); }
  void setBoundsOrigin(CGPoint origin) { boundsOrigin_ = origin; }

  // The rectangle, given in this view's bounds, in the coordinate space of another view of the same
  // hierarchy: each step up adds a view's frame origin less its bounds origin.
  CGRect convertRectToCoordinateSpace(CGRect rect, const UIView& view) const;

  bool isHidden() const { return hidden_; }
  virtual void setHidden(bool hidden) { hidden_ = hidden; }

  // None until set: the view draws no background.
  UIColorPtr backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(UIColorPtr color) { backgroundColor_ = std::move(color); }
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  UIViewContentMode contentMode() const { return contentMode_; }
  void setContentMode(UIViewContentMode mode) { contentMode_ = mode; }
  CALayer& layer() { return layer_; }
  const CALayer& layer() const { return layer_; }

  // Lays out the subviews from the view's bounds; the base does nothing.
  virtual void layoutSubviews() {}

  const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
  std::shared_ptr<UIView> superview() const { return superview_.lock(); }
  // The window at the root of this view's superview chain (the view itself if it is a window).
  virtual std::shared_ptr<UIWindow> window() const;

  void addSubview(const std::shared_ptr<UIView>& view);
  // Adds the view at that place among the subviews (at the end when the index is past it).
  void insertSubview(const std::shared_ptr<UIView>& view, std::size_t index);
  void removeFromSuperview();
  // Moves a subview to the front of its siblings; anything else is left alone.
  void bringSubviewToFront(const std::shared_ptr<UIView>& view);
  // True for the view itself and for every view in its subviews' trees.
  bool isDescendantOfView(const UIView& view) const;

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
  UIColorPtr backgroundColor_;
  bool clipsToBounds_ = false;
  bool userInteractionEnabled_ = true;
  UIViewContentMode contentMode_ = UIViewContentMode::ScaleToFill;
  CALayer layer_;
  std::vector<std::shared_ptr<UIView>> subviews_;
  void setSuperview(UIView* superview);
  // Where the origin of the view's bounds lies in its root's coordinate space.
  CGPoint offsetInRoot() const;
  std::weak_ptr<UIView> superview_;
  UIView* superviewPointer_ = nullptr;  // the same view as superview_, for walks up the tree
  std::int64_t tag_ = 0;
  bool translatesAutoresizingMask_ = true;
  UIEdgeInsets safeAreaInsets_;
  std::shared_ptr<UILayoutGuide> safeAreaLayoutGuide_;
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints_;
};
