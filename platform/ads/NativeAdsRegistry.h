#pragma once
// The SDK's book of native ads, inside the platform: loads in flight (their loaders held weakly:
// the app owns them), the ads it served (held weakly), and the ad view each ad was last handed to.
// The control face reads and settles them. Main thread only; the observer runs there too.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdLoader.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/NativeAd.h"

class NativeAdView;

class NativeAdsRegistry {
 public:
  struct Load {
    std::uint64_t id = 0;
    std::weak_ptr<AdLoader> loader;
    std::string adUnitId;
    std::shared_ptr<const AdRequest> request;
  };
  struct Ad {
    std::uint64_t id = 0;
    std::string adUnitId;
    std::weak_ptr<NativeAd> ad;
    std::weak_ptr<NativeAdView> view;
  };

  static NativeAdsRegistry& shared();

  // Gives the load its id and tells the observer.
  std::uint64_t addLoad(const std::shared_ptr<AdLoader>& loader, std::shared_ptr<const AdRequest> request);
  std::optional<Load> takeLoad(std::uint64_t id);
  // Loads whose loader is still alive, oldest first.
  std::vector<Load> loads() const;

  void addAd(const std::shared_ptr<NativeAd>& ad, std::uint64_t id, std::string adUnitId);
  // Ads still alive, oldest first.
  std::vector<Ad> ads() const;
  std::shared_ptr<NativeAd> ad(std::uint64_t id) const;
  void setView(const NativeAd& ad, const std::shared_ptr<NativeAdView>& view);
  // The id the ad was served under; 0 for an ad this registry did not serve.
  std::uint64_t idOf(const NativeAd& ad) const;

  void setObserver(std::function<void(const Load&)> loadStarted) { onLoadStarted_ = std::move(loadStarted); }

 private:
  void prune();
  std::uint64_t nextId_ = 1;
  std::vector<Load> loads_;
  std::vector<Ad> ads_;
  std::function<void(const Load&)> onLoadStarted_;
};
