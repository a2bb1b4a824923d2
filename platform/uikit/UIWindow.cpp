#include "platform/uikit/UIWindow.h"

#include "platform/uikit/UIScene.h"

UIWindow::UIWindow() = default;

std::shared_ptr<UIWindow> UIWindow::initWithWindowScene(const std::shared_ptr<UIWindowScene>& scene) {
  auto window = std::make_shared<UIWindow>();
  window->scene_ = scene;
  if (scene) {
    window->setFrame(scene->screenBounds());
    scene->addWindow(window);
  }
  return window;
}

void UIWindow::setWindowScene(const std::shared_ptr<UIWindowScene>& scene) {
  if (auto old = scene_.lock()) old->removeWindow(*this);
  scene_ = scene;
  if (scene) scene->addWindow(std::static_pointer_cast<UIWindow>(shared_from_this()));
}

std::shared_ptr<UIWindow> UIWindow::window() const {
  return std::static_pointer_cast<UIWindow>(std::const_pointer_cast<UIView>(shared_from_this()));
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
  // The isViewLoaded check keeps view() from loading the old view only to remove it.
  if (root_ && root_->isViewLoaded()) root_->view()->removeFromSuperview();
  root_ = std::move(controller);
  if (root_ && !isHidden() && isKeyWindow()) {
    root_->view()->setFrame(bounds());
    addSubview(root_->view());
  }
}

void UIWindow::makeKeyAndVisible() {
  setHidden(false);
  // Done before view() below, so viewDidLoad already finds a window with a scene to be key.
  if (auto scene = scene_.lock()) scene->makeKey(std::static_pointer_cast<UIWindow>(shared_from_this()));
  if (root_) {
    auto view = root_->view();
    // The root view fills its window.
    if (view->superview().get() != this) {
      view->setFrame(bounds());
      addSubview(view);
    }
  }
}

bool UIWindow::isKeyWindow() const {
  auto scene = scene_.lock();
  return scene && scene->keyWindow().get() == this;
}

std::vector<std::shared_ptr<UIWindow>> UIWindowScene::windows() const {
  std::vector<std::shared_ptr<UIWindow>> out;
  // Released windows leave expired entries in windows_, which are skipped here.
  for (const auto& w : windows_)
    if (auto window = w.lock()) out.push_back(window);
  return out;
}

std::shared_ptr<UIWindow> UIWindowScene::keyWindow() const {
  return key_.lock();
}

void UIWindowScene::removeWindow(const UIWindow& window) {
  std::erase_if(windows_, [&](const std::weak_ptr<UIWindow>& w) { return w.expired() || w.lock().get() == &window; });
  if (key_.lock().get() == &window) key_.reset();
}
