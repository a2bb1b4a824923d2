#pragma once
// Runs interstitial ads: keeps the loaded ads by ad unit identifier, shows one at a time from the
// root view controller, and reports each outcome as an interstitial event through the plugin.
// It is the full-screen content delegate of every ad it keeps.
#include "AdMobPlugin/FullScreenAdExecutor.h"
#include "AdMobPlugin/InterstitialFormat.h"

class AdInterstitialExecutor : public FullScreenAdExecutor<InterstitialFormat> {
 public:
  // The completion of a load started by prepareInterstitial.
  void onInterstitialLoaded(std::shared_ptr<InterstitialAd> ad, ErrorPtr error, const CallPtr& call, const std::string& adUnitId) {
    loadCompleted(std::move(ad), std::move(error), call, adUnitId);
  }
};
