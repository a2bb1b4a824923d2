#pragma once
// Keeps one feed's native ads over an element of the page that scrolls on its own: bound to the one
// native scroll view among the web view's descendants that matches the element's box and content
// size, it moves the feed's placements from the element's content coordinates into the web view's
// on every change of that scroll view's content offset, and hands them to its render callback.
//
// It holds the web view and the scroll view weakly, and its observation's handler holds the tracker
// weakly: releasing the tracker ends the observation. Main thread.
#include <functional>
#include <memory>
#include <vector>

#include "AdMobPlugin/NativeAdPlacementValue.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/NSKeyValueObservation.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/webkit/WKWebView.h"

class NativeAdScrollTracker {
 public:
  using Render = std::function<void(const std::vector<NativeAdPlacementValue>&)>;

  // A tracker bound to the scroll view that the container object ("rect", "clipRect",
  // "contentWidth", "contentHeight") describes; none when the object is not valid or not exactly one
  // scroll view matches it.
  static std::shared_ptr<NativeAdScrollTracker> make(const json& container, const std::shared_ptr<WKWebView>& webView,
                                                     std::vector<NativeAdPlacementValue> placements, Render render);

  // Renders the placements where the scroll view's content now puts them, cut to what is visible;
  // an empty list once the web view or the scroll view is gone or the scroll view left the web view.
  void refreshPlacements();

  // Every scroll view among the views and their descendants, each parent before its children, in
  // subviews order.
  static std::vector<std::shared_ptr<UIScrollView>> collectScrollViews(const std::vector<std::shared_ptr<UIView>>& views);

  std::weak_ptr<WKWebView> webView;
  std::weak_ptr<UIScrollView> scrollView;
  std::vector<NativeAdPlacementValue> placements;
  CGRect clip;
  Render render;
  std::shared_ptr<NSKeyValueObservation> observation;

 private:
  // The placements of the latest refresh, moved into the web view's coordinates; kept so the next
  // refresh reuses its storage.
  std::vector<NativeAdPlacementValue> moved;

  static void contentOffsetChanged(const std::weak_ptr<NativeAdScrollTracker>& tracker);
};
