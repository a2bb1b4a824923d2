#pragma once
// Control face of the web view: the page's localStorage and its media state, as the page and the
// device see them, and the page's own scroll containers: an element that scrolls on its own is a
// native scroll view among the web view's descendants.
#include <memory>
#include <optional>
#include <string>

#include "platform/webkit/WKWebView.h"

class WebKitControl {
 public:
  static void setItem(WKWebView& view, const std::string& key, const std::string& value);
  static void removeItem(WKWebView& view, const std::string& key);
  static std::optional<std::string> item(const WKWebView& view, const std::string& key);
  static bool isMediaSuspended(const WKWebView& view) { return view.mediaSuspended_; }

  // Adds a scroll container as the last subview of parent (the web view, or a view inside it).
  static std::shared_ptr<UIScrollView> addScrollContainer(UIView& parent, CGRect frame, CGSize contentSize, CGFloat zoomScale = 1,
                                                          bool hidden = false);
  // The user drags the container's content: its offset changes and its observers hear of it.
  static void scroll(UIScrollView& container, CGPoint contentOffset) { container.setContentOffset(contentOffset); }
};
