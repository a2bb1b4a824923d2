#include "platform/uikit/UILayoutGuide.h"

#include "platform/uikit/UIView.h"

CGRect UILayoutGuide::layoutFrame() const {
  auto view = owningView();
  if (!view) return CGRect();
  const CGRect bounds = view->bounds();
  const UIEdgeInsets insets = view->safeAreaInsets();
  return CGRectMake(bounds.origin.x + insets.left, bounds.origin.y + insets.top, bounds.size.width - insets.left - insets.right,
                      bounds.size.height - insets.top - insets.bottom);
}
