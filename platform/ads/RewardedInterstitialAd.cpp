/*
 * Passes rewarded interstitial loads to the shared startLoad template, moving the completion in.
 */
#include "platform/ads/RewardedInterstitialAd.h"

void RewardedInterstitialAd::load(const std::string& adUnitId, const std::shared_ptr<const AdRequest>& request, LoadCompletion completion) {
  startLoad<RewardedInterstitialAd>("rewardedInterstitial", adUnitId, request, std::move(completion));
}
