#include "platform/runtime/SceneDelegateProxy.h"

#include "platform/PlatformContext.h"
#include "platform/runtime/BridgeViewController.h"
#include "platform/uikit/UIKitControl.h"
#include "platform/uikit/UIWindow.h"

namespace {

// What the proxy heard, as a platform line naming the window scene by its index.
void recordHeard(const std::string& what, const UIScene& scene, json fields) {
  auto windowScene = dynamic_cast<const UIWindowScene*>(&scene);
  const auto index = windowScene ? UIKitControl::windowSceneIndex(*windowScene) : std::nullopt;
  json line{{"scene", index ? json(*index) : json(nullptr)}};
  for (auto& [key, value] : fields.items()) line[key] = std::move(value);
  PlatformContext::current().recorder().recordPlatform(what, std::move(line));
}

}  // namespace

SceneDelegateProxy& SceneDelegateProxy::shared() { return PlatformContext::current().service<SceneDelegateProxy>(); }

void SceneDelegateProxy::sceneWillConnectToSessionOptions(const std::shared_ptr<UIScene>& scene, const std::shared_ptr<UISceneSession>&,
                                                          const UISceneConnectionOptions& options) {
  Heard h{"connect", scene, {}, {}};
  for (const auto& c : options.urlContexts) h.urls.push_back(c.url);
  if (auto windowScene = std::dynamic_pointer_cast<UIWindowScene>(scene)) {
    auto key = windowScene->keyWindow();
    h.keyWindowHostsBridge = key && !key->isHidden() && std::dynamic_pointer_cast<BridgeViewController>(key->rootViewController());
  }
  recordHeard("runtime.sceneWillConnect", *scene,
              json{{"urls", h.urls}, {"userActivities", options.userActivities.size()}, {"keyWindowHostsBridge", h.keyWindowHostsBridge}});
  std::lock_guard lock(mutex_);
  heard_.push_back(std::move(h));
}

void SceneDelegateProxy::sceneOpenURLContexts(const std::shared_ptr<UIScene>& scene, const std::vector<UIOpenURLContext>& contexts) {
  Heard h{"openURLContexts", scene, {}, {}};
  for (const auto& c : contexts) h.urls.push_back(c.url);
  recordHeard("runtime.sceneOpenURLContexts", *scene, json{{"urls", h.urls}});
  std::lock_guard lock(mutex_);
  heard_.push_back(std::move(h));
}

void SceneDelegateProxy::sceneContinueUserActivity(const std::shared_ptr<UIScene>& scene, const NSUserActivity& activity) {
  recordHeard("runtime.sceneContinueUserActivity", *scene, json{{"activityType", activity.activityType}});
  std::lock_guard lock(mutex_);
  heard_.push_back(Heard{"continueUserActivity", scene, {}, activity.activityType});
}

std::vector<SceneDelegateProxy::Heard> SceneDelegateProxy::heard() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can walk it while further events arrive.
  return heard_;
}
