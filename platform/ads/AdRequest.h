#pragma once
// One ad request: what a load sends to the ad network, with the network extras registered on it.
#include <memory>
#include <vector>

#include "platform/ads/AdNetworkExtras.h"

class AdRequest {
 public:
  void registerAdNetworkExtras(std::shared_ptr<const AdNetworkExtras> extras) { extras_.push_back(std::move(extras)); }
  const std::vector<std::shared_ptr<const AdNetworkExtras>>& adNetworkExtras() const { return extras_; }

 private:
  std::vector<std::shared_ptr<const AdNetworkExtras>> extras_;
};
