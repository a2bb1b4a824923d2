#include "platform/ads/AdLoadLine.h"

#include "platform/PlatformContext.h"

void recordAdLoad(const std::string& format, const std::string& adUnitId, const AdRequest* request, json more) {
  auto& recorder = PlatformContext::current().recorder();
  if (!recorder.platformLines()) return;
  json extras = json::array();
  if (request)
    for (const auto& entry : request->adNetworkExtras()) extras.push_back(entry ? json(entry->additionalParameters) : json());
  json fields{{"format", format}, {"adUnitId", adUnitId}, {"networkExtras", std::move(extras)}};
  for (auto& [key, value] : more.items()) fields[key] = std::move(value);
  recorder.recordPlatform("ads.load", std::move(fields));
}
