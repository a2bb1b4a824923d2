#pragma once
// App-open ads: one manager per ad unit and the ad unit of the last load that answered as loaded.
// It runs the three app-open script methods and answers their calls. It holds no reference to the
// ads plugin: each call brings the callbacks it needs. Its state lives on the main queue.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "AdMobPlugin/AppOpenAdManager.h"
#include "platform/foundation/JSON.h"
#include "platform/runtime/PluginCall.h"
#include "platform/uikit/UIViewController.h"

class AppOpenAdPlugin : public std::enable_shared_from_this<AppOpenAdPlugin> {
 public:
  // Sends a plugin event; does nothing once the ads plugin is gone.
  using Notify = std::function<void(const std::string& eventName, const json& payload)>;
  using GetRootViewController = std::function<std::shared_ptr<UIViewController>()>;

  // Each reads "adId" on the calling thread and goes on on the main queue.
  void loadAppOpen(const CallPtr& call, Notify notify);
  void showAppOpen(const CallPtr& call, GetRootViewController getRootViewController, Notify notify);
  void isAppOpenLoaded(const CallPtr& call);

  // Forgets the ad unit whose shown ad has ended, and re-picks the last prepared ad unit among
  // those still holding an ad when it named that one.
  void dropManager(const std::string& adUnitId);

 private:
  void loadOnMain(const CallPtr& call, const std::string& adUnitId, const Notify& notify);
  void showOnMain(const CallPtr& call, const std::optional<std::string>& adId, const GetRootViewController& getRootViewController,
                  const Notify& notify);
  bool isLoaded(const std::optional<std::string>& adUnitId) const;

  std::map<std::string, std::shared_ptr<AppOpenAdManager>> preparedManagers;
  std::optional<std::string> lastPreparedAdId;
};
