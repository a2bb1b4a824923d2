/*
 * Presents a rewarded ad after booking its reward handler.
 */
#include "platform/ads/RewardBasedAd.h"

#include "platform/ads/AdsRegistry.h"

void RewardBasedAd::presentFromRootViewController(const std::shared_ptr<UIViewController>& viewController,
                                                  std::function<void()> userDidEarnRewardHandler) {
  // Must come before presentFrom, whose observer may put the ad on screen at once and so flag only
  // handlers already booked.
  AdsRegistry::shared().addRewardHandler(AdsRegistry::RewardHandler{id(), format(), shared_from_this(), std::move(userDidEarnRewardHandler)});
  presentFrom(viewController);
}
