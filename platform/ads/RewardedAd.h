#pragma once
// A full-screen rewarded ad: loaded for an ad unit ahead of time, presented later, and rewarding the
// user who watches it.
#include "platform/ads/RewardBasedAd.h"

class RewardedAd : public RewardBasedAd {
 public:
  using LoadCompletion = std::function<void(std::shared_ptr<RewardedAd> ad, ErrorPtr error)>;

  // Loads an ad for the ad unit; the completion runs on the main thread.
  static void load(const std::string& adUnitId, const std::shared_ptr<const AdRequest>& request, LoadCompletion completion);

 private:
  friend class FullScreenAd;
  RewardedAd(std::string adUnitId, std::shared_ptr<const ResponseInfo> responseInfo, std::uint64_t id)
      : RewardBasedAd("rewarded", std::move(adUnitId), std::move(responseInfo), id) {}
};
