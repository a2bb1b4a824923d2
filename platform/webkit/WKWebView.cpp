#include "platform/webkit/WKWebView.h"

#include "platform/PlatformContext.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/webkit/WebKitControl.h"

struct WKWebView::Engine {};

WKWebView::WKWebView() = default;
WKWebView::~WKWebView() = default;

void WKWebView::evaluateJavaScript(const std::string& script, EvaluationCompletion completion) {
  // Placeholder until the script engine lands.
  if (!completion) return;
  DispatchQueue::main().async([completion = std::move(completion)] {
    completion(std::nullopt, makeError(WKErrorDomain, 4, "A JavaScript exception occurred"));
  });
}

void WKWebView::setAllMediaPlaybackSuspended(bool suspended, std::function<void()> completion) {
  mediaSuspended_ = suspended;
  PlatformContext::current().recorder().record("webMediaSuspended", json{{"webMediaSuspended", suspended}});
  if (completion) DispatchQueue::main().async(std::move(completion));
}

void WebKitControl::setItem(WKWebView& view, const std::string& key, const std::string& value) { view.localStorage_[key] = value; }
void WebKitControl::removeItem(WKWebView& view, const std::string& key) { view.localStorage_.erase(key); }
std::optional<std::string> WebKitControl::item(const WKWebView& view, const std::string& key) {
  auto it = view.localStorage_.find(key);
  if (it == view.localStorage_.end()) return std::nullopt;
  return it->second;
}
