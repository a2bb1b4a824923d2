/*
 * Turns each scene event into a Heard entry and appends it to one list guarded by a mutex. Entries
 * hold their scene weakly, so the history does not keep a scene alive. A connection entry also
 * captures the state of the key window at that moment.
 */
#include "platform/runtime/SceneDelegateProxy.h"

#include "platform/PlatformContext.h"
#include "platform/runtime/BridgeViewController.h"
#include "platform/uikit/UIWindow.h"

SceneDelegateProxy& SceneDelegateProxy::shared() { return PlatformContext::current().service<SceneDelegateProxy>(); }

void SceneDelegateProxy::sceneWillConnectToSessionOptions(const std::shared_ptr<UIScene>& scene, const std::shared_ptr<UISceneSession>&,
                                                          const UISceneConnectionOptions& options) {
  Heard h{"connect", scene, {}, {}};
  for (const auto& c : options.urlContexts) h.urls.push_back(c.url);
  // The window is examined now because it may change later. The flag stays false for a scene that
  // is not a window scene, without a key window, with a hidden one, or with another kind of root
  // controller.
  if (auto windowScene = std::dynamic_pointer_cast<UIWindowScene>(scene)) {
    auto key = windowScene->keyWindow();
    h.keyWindowHostsBridge = key && !key->isHidden() && std::dynamic_pointer_cast<BridgeViewController>(key->rootViewController());
  }
  std::lock_guard lock(mutex_);
  heard_.push_back(std::move(h));
}

void SceneDelegateProxy::sceneOpenURLContexts(const std::shared_ptr<UIScene>& scene, const std::vector<UIOpenURLContext>& contexts) {
  Heard h{"openURLContexts", scene, {}, {}};
  for (const auto& c : contexts) h.urls.push_back(c.url);
  std::lock_guard lock(mutex_);
  heard_.push_back(std::move(h));
}

void SceneDelegateProxy::sceneContinueUserActivity(const std::shared_ptr<UIScene>& scene, const NSUserActivity& activity) {
  std::lock_guard lock(mutex_);
  heard_.push_back(Heard{"continueUserActivity", scene, {}, activity.activityType});
}

std::vector<SceneDelegateProxy::Heard> SceneDelegateProxy::heard() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can walk it while further events arrive.
  return heard_;
}
