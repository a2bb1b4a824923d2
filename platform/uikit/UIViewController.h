#pragma once
// View controllers: a view made on first use (loadView, then viewDidLoad), and what it presents.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSCoder.h"
#include "platform/uikit/UIView.h"

class UIViewController : public UIResponder, public std::enable_shared_from_this<UIViewController> {
 public:
  UIViewController() = default;
  // From a nib and its bundle (either may be none), or decoded from an archive; nibs and archives are
  // not loaded here, the nib's name and bundle are only kept.
  UIViewController(std::optional<std::string> nibName, std::shared_ptr<NSBundle> nibBundle)
      : nibName_(std::move(nibName)), nibBundle_(std::move(nibBundle)) {}
  explicit UIViewController(const NSCoder& coder) {}

  const std::optional<std::string>& nibName() const { return nibName_; }
  const std::shared_ptr<NSBundle>& nibBundle() const { return nibBundle_; }

  // The view, loaded on first use.
  std::shared_ptr<UIView> view();
  bool isViewLoaded() const { return view_ != nullptr; }
  void loadViewIfNeeded() { view(); }

  // Presents a view controller modally; the presented one is remembered until it is dismissed.
  void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                             std::function<void()> completion = nullptr);
  void dismissViewController(bool animated, std::function<void()> completion = nullptr);
  std::shared_ptr<UIViewController> presentedViewController() const { return presented_; }

 protected:
  virtual std::shared_ptr<UIView> loadView() { return std::make_shared<UIView>(); }
  virtual void viewDidLoad() {}

 private:
  std::optional<std::string> nibName_;
  std::shared_ptr<NSBundle> nibBundle_;
  std::shared_ptr<UIView> view_;
  std::shared_ptr<UIViewController> presented_;
};
