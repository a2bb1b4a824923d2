/*
 * Passes rewarded ad loads to the shared startLoad template, moving the completion in.
 */
#include "platform/ads/RewardedAd.h"

void RewardedAd::load(const std::string& adUnitId, const std::shared_ptr<const AdRequest>& request, LoadCompletion completion) {
  startLoad<RewardedAd>("rewarded", adUnitId, request, std::move(completion));
}
