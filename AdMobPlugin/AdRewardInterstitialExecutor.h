#pragma once
// Runs rewarded interstitial ads: keeps the loaded ads by ad unit identifier, shows one at a time
// from the root view controller, answers a show when the user earns the reward, and reports each
// outcome and the reward as rewarded interstitial events through the plugin. It is the full-screen
// content delegate of every ad it keeps; clicks on its ads are not reported.
#include <string_view>

#include "AdMobPlugin/FullScreenAdExecutor.h"
#include "AdMobPlugin/RewardInterstitialAdPluginEvents.h"
#include "AdMobPlugin/RewardedFormat.h"
#include "platform/ads/RewardedInterstitialAd.h"

inline constexpr std::string_view kRewardedInterstitialLoadFailedLog = "Rewarded interstitial ad failed to load with error: ";
using RewardInterstitialFormat = RewardedFormat<RewardedInterstitialAd, RewardInterstitialAdPluginEvents, kRewardedInterstitialLoadFailedLog>;

class AdRewardInterstitialExecutor : public FullScreenAdExecutor<RewardInterstitialFormat> {
 public:
  // The completion of a load started by prepareRewardInterstitialAd.
  void onRewardedInterstitialLoaded(std::shared_ptr<RewardedInterstitialAd> ad, ErrorPtr error, const CallPtr& call, const std::string& adUnitId) {
    loadCompleted(std::move(ad), std::move(error), call, adUnitId);
  }
};
