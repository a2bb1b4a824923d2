// The page's scroll-container object, from any JSON, against a web view holding a few scroll views
// (its own, a matching one, a hidden one, one inside another): binding gives a tracker only for a
// valid container that exactly one scroll view matches, and every refresh, at any content offset,
// renders placements whose clips are real rectangles inside what is visible.
#include <cmath>
#include <cstdint>

#include "AdMobPlugin/NativeAdScrollTracker.h"
#include "fuzz/FuzzCheck.h"
#include "platform/PlatformContext.h"
#include "platform/uikit/UIKitControl.h"
#include "platform/uikit/UIWindow.h"
#include "platform/webkit/WebKitControl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  // The first eight bytes pick the content offsets the refreshes use; the rest is the container.
  const json container = json::parse(data + 8, data + size, nullptr, false);
  if (container.is_discarded()) return 0;
  PlatformContext context;
  auto window = UIWindow::initWithWindowScene(UIKitControl::connectWindowScene());
  auto webView = std::make_shared<WKWebView>();
  webView->setFrame(CGRectMake(0, 0, 390, 844));
  window->addSubview(webView);
  auto list = WebKitControl::addScrollContainer(*webView, CGRectMake(0, 100, 390, 400), CGSize{390, 2000});
  WebKitControl::addScrollContainer(*webView, CGRectMake(0, 500, 390, 300), CGSize{390, 900}, 1, true);
  auto inner = WebKitControl::addScrollContainer(*list, CGRectMake(10, 50, 200, 200), CGSize{200, 600});

  std::vector<NativeAdPlacementValue> placements{{"F", "a", 0, CGRectMake(16, 300, 343, 320), CGRectMake(16, 300, 343, 320)},
                                                 {"F", "b", 1, CGRectMake(-50, -50, 500, 5000), CGRectMake(0, 0, 1, 1)}};
  int renders = 0;
  auto tracker = NativeAdScrollTracker::make(container, webView, placements, [&](const std::vector<NativeAdPlacementValue>& shown) {
    ++renders;
    for (const auto& p : shown) {
      fuzzCheck(!CGRectIsNull(p.clip) && !CGRectIsEmpty(p.clip), "a rendered placement with a null or empty clip");
      fuzzCheck(std::isfinite(p.rect.origin.x) && std::isfinite(p.rect.origin.y), "a rendered placement off the finite plane");
    }
  });
  if (!tracker) return 0;
  for (const char* key : {"rect", "clipRect", "contentWidth", "contentHeight"}) fuzzCheck(container.contains(key), "bound without its key");
  fuzzCheck(tracker->scrollView.lock() == list || tracker->scrollView.lock() == inner, "bound to a scroll view that cannot match");
  auto scroll = tracker->scrollView.lock();
  for (std::size_t i = 0; i < 8; ++i) {
    const double offset = static_cast<double>(static_cast<std::int8_t>(data[i])) * 40;
    WebKitControl::scroll(*scroll, CGPoint{i % 2 ? offset : 0, offset});
  }
  fuzzCheck(renders == 8, "a content-offset change that did not refresh");
  scroll->removeFromSuperview();
  WebKitControl::scroll(*scroll, CGPoint{0, 0});
  return 0;
}
