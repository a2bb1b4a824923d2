/*
 * Books app-open loads through startLoad, which creates the AppOpenAd when the load finishes.
 */
#include "platform/ads/AppOpenAd.h"

void AppOpenAd::load(const std::string& adUnitId, const std::shared_ptr<const AdRequest>& request, LoadCompletion completion) {
  startLoad<AppOpenAd>("appOpen", adUnitId, request, std::move(completion));
}
