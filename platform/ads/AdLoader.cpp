#include "platform/ads/AdLoader.h"

#include "platform/ads/AdLoadLine.h"
#include "platform/ads/NativeAdsRegistry.h"

void AdLoader::loadRequest(const std::shared_ptr<const AdRequest>& request) {
  recordAdLoad("native", adUnitId_, request.get(), json{{"rootViewController", rootViewController_.lock() != nullptr}});
  NativeAdsRegistry::shared().addLoad(shared_from_this(), request);
}
