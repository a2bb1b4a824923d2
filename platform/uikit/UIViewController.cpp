/*
 * Loads a controller's view on first use and tracks the controller it presents, queueing
 * completions on the main queue.
 */
#include "platform/uikit/UIViewController.h"

#include "platform/dispatch/DispatchQueue.h"

std::shared_ptr<UIView> UIViewController::view() {
  if (!view_) {
    // Stored before viewDidLoad runs, so a call to view() from there returns it instead of loading
    // again.
    view_ = loadView();
    viewDidLoad();
  }
  return view_;
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool,
                                             std::function<void()> completion) {
  presented_ = controller;
  if (completion) DispatchQueue::main().async(std::move(completion));
}

void UIViewController::dismissViewController(bool, std::function<void()> completion) {
  presented_.reset();
  if (completion) DispatchQueue::main().async(std::move(completion));
}
