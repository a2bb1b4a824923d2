#pragma once
// A layout guide of a view: here the safe-area guide, the view's bounds less its safe-area insets.
#include <memory>

#include "platform/uikit/CGGeometry.h"

class UIView;

class UILayoutGuide {
 public:
  explicit UILayoutGuide(std::weak_ptr<UIView> owningView) : owningView_(std::move(owningView)) {}

  std::shared_ptr<UIView> owningView() const { return owningView_.lock(); }
  // In the owning view's coordinates; an empty rectangle once the view is gone.
  CGRect layoutFrame() const;

 private:
  std::weak_ptr<UIView> owningView_;
};
