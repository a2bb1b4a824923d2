#pragma once
// The web view that shows the page: script evaluation in the page's JavaScript engine (with the
// page's localStorage), and suspension of all media playback. Used from the main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/JSON.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/UIView.h"

inline const std::string WKErrorDomain = "WKErrorDomain";

class WKWebView : public UIView {
 public:
  WKWebView();
  ~WKWebView() override;

  // Evaluates the script in the page; the completion runs on the main thread in a later turn, with
  // the script's value (none for undefined) or the error it threw.
  using EvaluationCompletion = std::function<void(std::optional<json> result, ErrorPtr error)>;
  void evaluateJavaScript(const std::string& script, EvaluationCompletion completion);

  // Suspends or resumes all media playback in the page; recorded as a "webMediaSuspended" line each
  // time the web view is told.
  void setAllMediaPlaybackSuspended(bool suspended, std::function<void()> completion = nullptr);

 private:
  friend class WebKitControl;
  struct Engine;
  std::unique_ptr<Engine> engine_;
  std::map<std::string, std::string> localStorage_;
  bool mediaSuspended_ = false;
};
