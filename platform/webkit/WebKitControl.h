#pragma once
// Control face of the web view: the page's localStorage and its media state, as the page and the
// device see them.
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
};
