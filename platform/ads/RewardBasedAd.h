#pragma once
// What the two rewarded ad kinds (rewarded, rewarded interstitial) add to a full-screen ad: the
// server-side verification options set once before showing, presenting with a handler that runs
// when the user earns the reward, and the reward itself. Main thread.
#include <functional>
#include <memory>

#include "platform/ads/AdReward.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/ads/ServerSideVerificationOptions.h"

class RewardBasedAd : public FullScreenAd {
 public:
  std::shared_ptr<const ServerSideVerificationOptions> serverSideVerificationOptions() const { return serverSideVerificationOptions_; }
  // Only the first options set count, as the ad network reads them once.
  void setServerSideVerificationOptions(std::shared_ptr<const ServerSideVerificationOptions> options);

  // The reward, as the ad network set it when the user earned it.
  const AdReward& adReward() const { return adReward_; }

  // Asks for the ad to be shown over the view controller; the handler runs on the main thread when
  // the user earns the reward, whether or not the ad is still on screen.
  void presentFromRootViewController(const std::shared_ptr<UIViewController>& viewController, std::function<void()> userDidEarnRewardHandler);

 protected:
  using FullScreenAd::FullScreenAd;

 private:
  friend class AdsControl;
  std::shared_ptr<const ServerSideVerificationOptions> serverSideVerificationOptions_;
  AdReward adReward_;
};
