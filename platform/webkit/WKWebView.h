#pragma once
// The web view that shows the page: script evaluation in the page's JavaScript engine (with the
// page's localStorage), suspension of all media playback, and its own scroll view, its first
// subview, which fills it. Elements of the page that scroll on their own are native scroll views
// among its descendants (WebKitControl adds them). Used from the main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/JSON.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIView.h"

inline const std::string WKErrorDomain = "WKErrorDomain";

enum WKErrorCode : long {
  WKErrorUnknown = 1,
  WKErrorJavaScriptExceptionOccurred = 4,
  WKErrorJavaScriptResultTypeIsUnsupported = 5,
};

class WKWebView : public UIView {
 public:
  WKWebView();
  ~WKWebView() override;

  // Evaluates the script in the page, now, as the page's own code would run. The completion runs on
  // the main thread in a later turn with the script's value as a script value (none for undefined),
  // or with an error: the exception's text when the script throws (WKErrorJavaScriptExceptionOccurred),
  // WKErrorJavaScriptResultTypeIsUnsupported for a value that is no script value (a function, say).
  using EvaluationCompletion = std::function<void(std::optional<json> result, ErrorPtr error)>;
  void evaluateJavaScript(const std::string& script, EvaluationCompletion completion);

  // Suspends or resumes all media playback in the page; recorded as a "webMediaSuspended" line each
  // time the web view is told.
  void setAllMediaPlaybackSuspended(bool suspended, std::function<void()> completion = nullptr);

  // The page's scroll view: the web view's first subview from the moment the web view joins a
  // superview (or is first asked for it).
  std::shared_ptr<UIScrollView> scrollView();

  void setFrame(CGRect frame) override;
  void didMoveToSuperview() override;

  // The page's localStorage: key to value, both text.
  using Storage = std::map<std::string, std::string>;

 private:
  friend class WebKitControl;
  struct Engine;
  Engine* engine();  // made on first use; none when the engine cannot start

  std::unique_ptr<Engine> engine_;
  Storage localStorage_;
  bool mediaSuspended_ = false;
  std::shared_ptr<UIScrollView> scrollView_;
};
