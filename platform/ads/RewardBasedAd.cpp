#include "platform/ads/RewardBasedAd.h"

#include "platform/PlatformContext.h"

#include "platform/ads/AdsRegistry.h"

void RewardBasedAd::presentFromRootViewController(const std::shared_ptr<UIViewController>& viewController,
                                                  std::function<void()> userDidEarnRewardHandler) {
  // Must come before presentFrom, whose observer may put the ad on screen at once and so flag only
  // handlers already booked.
  AdsRegistry::shared().addRewardHandler(AdsRegistry::RewardHandler{id(), format(), shared_from_this(), std::move(userDidEarnRewardHandler)});
  presentFrom(viewController);
}

void RewardBasedAd::setServerSideVerificationOptions(std::shared_ptr<const ServerSideVerificationOptions> options) {
  if (serverSideVerificationOptions_ || !options) return;
  serverSideVerificationOptions_ = std::move(options);
  json fields{{"format", format()}, {"adUnitId", adUnitID()}};
  if (serverSideVerificationOptions_->customRewardString) fields["customRewardString"] = *serverSideVerificationOptions_->customRewardString;
  if (serverSideVerificationOptions_->userIdentifier) fields["userIdentifier"] = *serverSideVerificationOptions_->userIdentifier;
  PlatformContext::current().recorder().recordPlatform("ads.setServerSideVerificationOptions", std::move(fields));
}
