#pragma once
// The runtime's view controller that hosts the web view. When its view loads it sets up the bridge
// with a new web view, creates and registers the plugin classes the runtime instantiates itself,
// then calls the load hook, which subclasses override.
#include <memory>

#include "platform/runtime/Bridge.h"
#include "platform/uikit/UIViewController.h"

class BridgeViewController : public UIViewController {
 public:
  BridgeViewController() = default;
  BridgeViewController(std::optional<std::string> nibName, std::shared_ptr<NSBundle> nibBundle)
      : UIViewController(std::move(nibName), std::move(nibBundle)) {}
  explicit BridgeViewController(const NSCoder& coder) : UIViewController(coder) {}

  std::shared_ptr<Bridge> bridge() const { return bridge_; }
  std::shared_ptr<WKWebView> webView() const { return bridge_ ? bridge_->webView() : nullptr; }

  // The load hook: the bridge is set up. The base does nothing.
  virtual void bridgeDidLoad() {}

 protected:
  std::shared_ptr<UIView> loadView() override;
  void viewDidLoad() override;

 private:
  friend class RuntimeControl;
  std::shared_ptr<Bridge> bridge_;
};
