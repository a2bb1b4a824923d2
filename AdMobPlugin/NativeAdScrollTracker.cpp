#include "AdMobPlugin/NativeAdScrollTracker.h"

#include <cmath>

#include "AdMobPlugin/NativeJsonMember.h"

namespace {

// Strictly closer than the tolerance; a NaN difference is never close.
bool within(double a, double b, double tolerance) { return std::fabs(a - b) < tolerance; }

}  // namespace

std::shared_ptr<NativeAdScrollTracker> NativeAdScrollTracker::make(const json& container, const std::shared_ptr<WKWebView>& webView,
                                                                   std::vector<NativeAdPlacementValue> placements, Render render) {
  const json* rectObject = memberOrNone(container, "rect");
  const json* clipObject = memberOrNone(container, "clipRect");
  if (!rectObject || !rectObject->is_object() || !clipObject || !clipObject->is_object()) return nullptr;
  const auto box = rectValue(*rectObject);
  const auto clip = rectValue(*clipObject);
  if (!box || !clip) return nullptr;
  const json* contentWidthValue = memberOrNone(container, "contentWidth");
  const json* contentHeightValue = memberOrNone(container, "contentHeight");
  if (!contentWidthValue || !contentWidthValue->is_number() || !contentHeightValue || !contentHeightValue->is_number()) return nullptr;
  const double contentWidth = contentWidthValue->get<double>(), contentHeight = contentHeightValue->get<double>();
  for (const double value : {CGRectGetMinX(*box), CGRectGetMinY(*box), CGRectGetWidth(*box), CGRectGetHeight(*box), CGRectGetMinX(*clip),
                             CGRectGetMinY(*clip), CGRectGetWidth(*clip), CGRectGetHeight(*clip), contentWidth, contentHeight})
    if (!std::isfinite(value)) return nullptr;
  if (!(CGRectGetWidth(*box) > 0) || !(CGRectGetHeight(*box) > 0)) return nullptr;

  std::shared_ptr<UIScrollView> match;
  const auto ownScrollView = webView->scrollView();
  for (const auto& candidate : collectScrollViews(webView->subviews())) {
    if (candidate == ownScrollView || candidate->isHidden() || !candidate->window()) continue;
    if (!within(candidate->zoomScale(), 1, 0.001)) continue;
    const CGRect b = candidate->convertRectToCoordinateSpace(candidate->bounds(), *webView);
    if (!within(CGRectGetMinX(b), CGRectGetMinX(*box), 2) || !within(CGRectGetMinY(b), CGRectGetMinY(*box), 2) ||
        !within(CGRectGetWidth(b), CGRectGetWidth(*box), 2) || !within(CGRectGetHeight(b), CGRectGetHeight(*box), 2))
      continue;
    if (!within(candidate->contentSize().width, contentWidth, 3) || !within(candidate->contentSize().height, contentHeight, 3)) continue;
    if (match) return nullptr;  // more than one
    match = candidate;
  }
  if (!match) return nullptr;

  auto tracker = std::make_shared<NativeAdScrollTracker>();
  tracker->webView = webView;
  tracker->scrollView = match;
  tracker->placements = std::move(placements);
  tracker->clip = *clip;
  tracker->render = std::move(render);
  tracker->observation = match->observeContentOffset(
      NSKeyValueObservingOptionNew,
      [weakTracker = std::weak_ptr<NativeAdScrollTracker>(tracker)](UIScrollView&, const NSKeyValueObservedChange<CGPoint>&) {
        contentOffsetChanged(weakTracker);
      });
  return tracker;
}

void NativeAdScrollTracker::contentOffsetChanged(const std::weak_ptr<NativeAdScrollTracker>& tracker) {
  if (auto self = tracker.lock()) self->refreshPlacements();
}

void NativeAdScrollTracker::refreshPlacements() {
  auto web = webView.lock();
  auto scroll = scrollView.lock();
  if (!web || !scroll || !scroll->isDescendantOfView(*web)) {
    render({});
    return;
  }
  const CGRect s = scroll->convertRectToCoordinateSpace(scroll->bounds(), *web);
  const CGRect visible = CGRectIntersection(CGRectIntersection(clip, web->bounds()), s);
  const CGFloat dx = CGRectGetMinX(s) - scroll->contentOffset().x;
  const CGFloat dy = CGRectGetMinY(s) - scroll->contentOffset().y;
  // The moved copies go into the list the previous refresh used: its elements are assigned over,
  // so a steady scroll allocates nothing.
  std::size_t count = 0;
  for (const auto& placement : placements) {
    const CGRect movedRect = CGRectOffset(placement.rect, dx, dy);
    const CGRect movedClip = CGRectIntersection(CGRectOffset(placement.clip, dx, dy), visible);
    if (CGRectIsNull(movedClip) || CGRectIsEmpty(movedClip)) continue;
    if (count == moved.size()) moved.emplace_back();
    NativeAdPlacementValue& copy = moved[count++];
    copy = placement;
    copy.rect = movedRect;
    copy.clip = movedClip;
  }
  moved.resize(count);
  render(moved);
}

std::vector<std::shared_ptr<UIScrollView>> NativeAdScrollTracker::collectScrollViews(const std::vector<std::shared_ptr<UIView>>& views) {
  // Depth first without recursion, so a deep view tree cannot exhaust the stack.
  std::vector<std::shared_ptr<UIScrollView>> found;
  std::vector<std::shared_ptr<UIView>> stack(views.rbegin(), views.rend());
  while (!stack.empty()) {
    auto view = std::move(stack.back());
    stack.pop_back();
    if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(view)) found.push_back(std::move(scroll));
    const auto& children = view->subviews();
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return found;
}
