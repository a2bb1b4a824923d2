#pragma once
// Runs rewarded ads: keeps the loaded ads by ad unit identifier, shows one at a time from the root
// view controller, answers a show when the user earns the reward, and reports each outcome, the
// reward and clicks as rewarded ad events through the plugin. It is the full-screen content
// delegate of every ad it keeps.
#include <string_view>

#include "AdMobPlugin/FullScreenAdExecutor.h"
#include "AdMobPlugin/RewardAdPluginEvents.h"
#include "AdMobPlugin/RewardedFormat.h"
#include "platform/ads/RewardedAd.h"

inline constexpr std::string_view kRewardedLoadFailedLog = "Rewarded ad failed to load with error: ";
using RewardFormat = RewardedFormat<RewardedAd, RewardAdPluginEvents, kRewardedLoadFailedLog>;

class AdRewardExecutor : public FullScreenAdExecutor<RewardFormat> {
 public:
  // The completion of a load started by prepareRewardVideoAd.
  void onRewardedLoaded(std::shared_ptr<RewardedAd> ad, ErrorPtr error, const CallPtr& call, const std::string& adUnitId) {
    loadCompleted(std::move(ad), std::move(error), call, adUnitId);
  }

  void adDidRecordClick(const std::shared_ptr<FullScreenAd>&) override { send(RewardAdPluginEvents::adClicked, json::object()); }
};
