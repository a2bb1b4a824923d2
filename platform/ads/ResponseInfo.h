#pragma once
// What the ad network said about the response that served an ad: its identifier and the ad-network
// response that was loaded, with the class name of the adapter that served it. Either may be
// missing.
#include <optional>
#include <string>

struct ResponseInfo {
  struct AdNetworkResponseInfo {
    std::string adNetworkClassName;
  };

  std::optional<std::string> responseIdentifier;
  std::optional<AdNetworkResponseInfo> loadedAdNetworkResponseInfo;
};
