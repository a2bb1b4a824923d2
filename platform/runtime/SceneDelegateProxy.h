#pragma once
// The runtime's scene-delegate proxy: its shared instance hears of scene connections, URL contexts
// and user activities, and records them for the control face.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/uikit/UIScene.h"

class SceneDelegateProxy {
 public:
  static SceneDelegateProxy& shared();

  void sceneWillConnectToSessionOptions(const std::shared_ptr<UIScene>& scene, const std::shared_ptr<UISceneSession>& session,
                                        const UISceneConnectionOptions& options);
  void sceneOpenURLContexts(const std::shared_ptr<UIScene>& scene, const std::vector<UIOpenURLContext>& contexts);
  void sceneContinueUserActivity(const std::shared_ptr<UIScene>& scene, const NSUserActivity& activity);

  // Control face: what the proxy heard, in order ("connect", "openURLContexts", "continueUserActivity").
  struct Heard {
    std::string what;
    std::weak_ptr<UIScene> scene;
    std::vector<std::string> urls;
    std::string activityType;
    // connect: at the moment the proxy heard of it, the scene had a visible key window whose root
    // is a bridge view controller (what the runtime relies on finding).
    bool keyWindowHostsBridge = false;
  };
  std::vector<Heard> heard() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Heard> heard_;
};
