#pragma once
// A full-screen rewarded interstitial ad: shown at a natural break like an interstitial, and
// rewarding the user who watches it.
#include "platform/ads/RewardBasedAd.h"

class RewardedInterstitialAd : public RewardBasedAd {
 public:
  using LoadCompletion = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, ErrorPtr error)>;

  // Loads an ad for the ad unit; the completion runs on the main thread.
  static void load(const std::string& adUnitId, const std::shared_ptr<const AdRequest>& request, LoadCompletion completion);

 private:
  friend class FullScreenAd;
  RewardedInterstitialAd(std::string adUnitId, std::shared_ptr<const ResponseInfo> responseInfo, std::uint64_t id)
      : RewardBasedAd("rewardedInterstitial", std::move(adUnitId), std::move(responseInfo), id) {}
};
