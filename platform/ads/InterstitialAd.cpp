/*
 * Books interstitial loads through startLoad, which creates the InterstitialAd when the load
 * finishes.
 */
#include "platform/ads/InterstitialAd.h"

void InterstitialAd::load(const std::string& adUnitId, const std::shared_ptr<const AdRequest>& request, LoadCompletion completion) {
  startLoad<InterstitialAd>("interstitial", adUnitId, request, std::move(completion));
}
