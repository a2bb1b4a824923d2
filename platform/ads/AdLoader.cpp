#include "platform/ads/AdLoader.h"

#include "platform/ads/NativeAdsRegistry.h"

void AdLoader::loadRequest(const std::shared_ptr<const AdRequest>& request) { NativeAdsRegistry::shared().addLoad(shared_from_this(), request); }
