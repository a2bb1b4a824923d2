/*
 * Builds the bridge around the web view that becomes the controller's view. loadView must run
 * before viewDidLoad, which uses the bridge; subclasses' hook runs after registration.
 */
#include "platform/runtime/BridgeViewController.h"

#include "platform/PlatformContext.h"
#include "platform/runtime/RuntimeConfiguration.h"

std::shared_ptr<UIView> BridgeViewController::loadView() {
  auto webView = std::make_shared<WKWebView>();
  bridge_ = std::make_shared<Bridge>(webView);
  return webView;
}

void BridgeViewController::viewDidLoad() {
  for (const auto& pluginClass : PlatformContext::current().service<RuntimeConfiguration>().pluginClasses)
    bridge_->registerPluginInstance(pluginClass.create());
  bridgeDidLoad();
}
