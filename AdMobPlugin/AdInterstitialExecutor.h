#pragma once
// Runs interstitial ads: keeps the loaded ads by ad unit identifier, shows one at a time from the
// root view controller, and reports each outcome as an interstitial event through the plugin.
// It is the full-screen content delegate of every ad it keeps. Everything but the paid-event
// handler runs on the main thread.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "AdMobPlugin/InterstitialAdPluginEvents.h"
#include "platform/ads/FullScreenContentDelegate.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/ObjectIdentity.h"
#include "platform/foundation/WeakReference.h"
#include "platform/runtime/PluginCall.h"

class AdMobPlugin;

class AdInterstitialExecutor : public FullScreenContentDelegate, public std::enable_shared_from_this<AdInterstitialExecutor> {
 public:
  AdInterstitialExecutor() = default;

  // The owning plugin, set by initialize; events go out and web media is suspended only through it.
  WeakReference<AdMobPlugin> plugin;

  // The completion of a load started by prepareInterstitial.
  void onInterstitialLoaded(std::shared_ptr<InterstitialAd> ad, ErrorPtr error, const CallPtr& call, const std::string& adUnitId);
  // The body of showInterstitial.
  void showInterstitial(const CallPtr& call);

  void adDidFailToPresentFullScreenContentWithError(const std::shared_ptr<FullScreenAd>& ad, const ErrorPtr& error) override;
  void adWillPresentFullScreenContent(const std::shared_ptr<FullScreenAd>& ad) override;
  void adDidDismissFullScreenContent(const std::shared_ptr<FullScreenAd>& ad) override;

  // Forgets the ad that was on screen.
  void finishShowing();

 private:
  // The paid-event handler of a stored ad; runs where the SDK reports the value.
  void onPaidEvent(const InterstitialAd& ad, const std::string& adUnitId, const AdValue& value);
  // Runs the plugin's media step for the ad after the current callback has returned.
  void queueMediaTask(const std::shared_ptr<FullScreenAd>& ad, void (AdMobPlugin::*step)(ObjectIdentity));
  void send(InterstitialAdPluginEvents event, const json& payload);

  std::map<std::string, std::shared_ptr<InterstitialAd>> preparedAds;
  std::optional<std::string> lastPreparedAdId;
  std::optional<std::string> currentlyShowingAdId;
};
