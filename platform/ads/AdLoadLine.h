#pragma once
// The "ads.load" platform line that every ad load the app starts writes: the ad kind, the ad unit
// and the network extras its request carries, with what the kind adds (a banner's size, ...).
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/foundation/JSON.h"

void recordAdLoad(const std::string& format, const std::string& adUnitId, const AdRequest* request, json more = json::object());
