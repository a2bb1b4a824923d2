#include "app/AppDelegate.h"

#include "app/SceneDelegate.h"
#include "app/VostraneSignInPlugin.h"
#include "platform/avfaudio/AVAudioSession.h"
#include "platform/runtime/BridgeViewController.h"

bool AppDelegate::applicationDidFinishLaunchingWithOptions(UIApplication& application,
                                                           const std::map<std::string, std::string>& launchOptions) {
  UIApplication::sharedApplication().setIdleTimerDisabled(true);

  // The timer runs for the life of the process; holding the delegate weakly keeps it from keeping
  // the delegate alive.
  std::weak_ptr<AppDelegate> weakSelf = weak_from_this();
  keepAwakeTimer_ = NSTimer::scheduledTimerWithTimeIntervalRepeatsBlock(3.0, true, [weakSelf](NSTimer&) {
    if (auto self = weakSelf.lock()) self->refreshKeepAwake();
  });

  // Audio plays beside other apps' audio. Failures change nothing for launch, and activation is
  // tried whatever the category change did.
  ErrorPtr ignored;
  AVAudioSession::sharedInstance().setCategoryModeOptions(AVAudioSessionCategoryPlayback, AVAudioSessionModeDefault,
                                                          AVAudioSessionCategoryOptionMixWithOthers, &ignored);
  AVAudioSession::sharedInstance().setActiveWithOptions(true, 0, &ignored);
  return true;
}

void AppDelegate::applicationDidBecomeActive(UIApplication& application) { refreshKeepAwake(); }

std::shared_ptr<UISceneConfiguration> AppDelegate::applicationConfigurationForConnectingSceneSessionOptions(
    UIApplication& application, const std::shared_ptr<UISceneSession>& session, const UISceneConnectionOptions& options) {
  auto configuration = std::make_shared<UISceneConfiguration>("Default Configuration", session->role());
  configuration->delegateClass = classNamed<UISceneDelegate, SceneDelegate>("SceneDelegate");
  return configuration;
}

void AppDelegate::refreshKeepAwake() {
  std::shared_ptr<UIWindow> host = window_;
  if (!host) {
    auto keyWindows = VostraneSignInPlugin::keyWindowsOfConnectedScenes();
    if (!keyWindows.empty()) host = keyWindows.front();
  }
  auto controller = host ? std::dynamic_pointer_cast<BridgeViewController>(host->rootViewController()) : nullptr;
  auto bridge = controller ? controller->bridge() : nullptr;
  auto webView = bridge ? bridge->webView() : nullptr;
  if (!webView) {
    UIApplication::sharedApplication().setIdleTimerDisabled(true);
    return;
  }
  webView->evaluateJavaScript("localStorage.getItem('vq_keep_awake')", &AppDelegate::applyKeepAwakeResult);
}

void AppDelegate::applyKeepAwakeResult(const std::optional<json>& result, const ErrorPtr& error) {
  // Exactly the string "0"; anything else, a failed evaluation included, keeps the display awake.
  const bool maySleep = !error && result && result->is_string() && result->get<std::string>() == "0";
  UIApplication::sharedApplication().setIdleTimerDisabled(!maySleep);
}
