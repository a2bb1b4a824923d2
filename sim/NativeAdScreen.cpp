#include "sim/NativeAdScreen.h"

#include <algorithm>

#include "platform/ads/NativeAdsControl.h"
#include "platform/uikit/UIWindow.h"

namespace {

json hidden(std::uint64_t id, const std::string& adUnitId) { return json{{"nativeAd", id}, {"adUnitId", adUnitId}, {"shown", false}}; }

// The window the view is drawn in: every view up the chain not hidden, the root a window.
std::shared_ptr<UIWindow> drawnIn(const UIView& view) {
  std::shared_ptr<const UIView> v = view.shared_from_this();
  for (; v; v = v->superview())
    if (v->isHidden()) return nullptr;
  return view.window();
}

// The part of the window that the view's clipping ancestors leave visible (the window's bounds when
// none clips).
CGRect visibleBox(const UIView& view, const UIWindow& window) {
  CGRect box = window.bounds();
  for (auto up = view.superview(); up && up.get() != &window; up = up->superview())
    if (up->clipsToBounds()) box = CGRectIntersection(box, up->convertRectToCoordinateSpace(up->bounds(), window));
  return box;
}

// Where the view is in the window's drawing order: the index of each ancestor among its siblings,
// from the window down. Comparing two paths tells which view is drawn later, in front.
std::vector<std::size_t> drawingPath(const UIView& view) {
  std::vector<std::size_t> path;
  std::shared_ptr<const UIView> v = view.shared_from_this();
  for (auto up = v->superview(); up; v = up, up = up->superview()) {
    const auto& siblings = up->subviews();
    path.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), v) - siblings.begin()));
  }
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

std::map<std::uint64_t, json> NativeAdScreen::current() {
  struct Shown {
    std::uint64_t id;
    std::shared_ptr<UIWindow> window;
    std::vector<std::size_t> path;
  };
  std::map<std::uint64_t, json> states;
  std::vector<Shown> shown;
  for (const auto& ad : NativeAdsControl::servedAds()) {
    states[ad.id] = hidden(ad.id, ad.adUnitId);
    const auto views = NativeAdsControl::assetViews(ad.id);
    // A view whose ad was cleared no longer shows that ad.
    if (!views || !views->adView->nativeAd() || NativeAdsControl::idOf(*views->adView->nativeAd()) != ad.id) continue;
    const UIView& adView = *views->adView;
    auto window = drawnIn(adView);
    if (!window) continue;
    states[ad.id] = json{{"nativeAd", ad.id},
                         {"adUnitId", ad.adUnitId},
                         {"shown", true},
                         {"clip", visibleBox(adView, *window).toJSON()},
                         {"frame", adView.convertRectToCoordinateSpace(adView.bounds(), *window).toJSON()}};
    shown.push_back(Shown{ad.id, window, drawingPath(adView)});
  }
  std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.path < b.path; });
  std::map<const UIWindow*, int> places;
  for (const auto& s : shown) states[s.id]["order"] = places[s.window.get()]++;
  return states;
}

void NativeAdScreen::settle(Recorder& recorder) {
  if (written_.empty() && NativeAdsControl::servedAds().empty()) return;
  auto states = current();
  // An ad written as shown that is gone now leaves the screen.
  for (const auto& [id, line] : written_)
    if (!states.count(id)) states[id] = hidden(id, line["adUnitId"].get<std::string>());
  for (const auto& [id, state] : states) {
    auto last = written_.find(id);
    const bool shownNow = state["shown"].get<bool>();
    if (last == written_.end() ? !shownNow : last->second == state) continue;
    recorder.record("screen", json{{"screen", state}});
    if (shownNow)
      written_[id] = state;
    else
      written_.erase(id);
  }
}
