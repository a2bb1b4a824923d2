#pragma once
// The SDK's own book of full-screen ads, inside the platform: loads in flight, the ads it loaded
// (held weakly: the app owns them; each marked once the user has closed it), and the ads asked to present (held until they leave the
// screen, as the SDK keeps a shown ad alive), and the reward handlers of rewarded ads presented
// (held, with their ad, until the reward is earned, the ad fails to present, or another ad of its
// format closes after it). The control face reads and settles them.
// Thread-safe; observers run on the thread that made the change, under no lock.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdRequest.h"
#include "platform/ads/ResponseInfo.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/UIViewController.h"

class FullScreenAd;

class AdsRegistry {
 public:
  using Finish = std::function<void(std::uint64_t id, std::shared_ptr<const ResponseInfo>, ErrorPtr, bool deliversAd)>;

  struct Load {
    std::uint64_t id = 0;
    std::string format;
    std::string adUnitId;
    std::shared_ptr<const AdRequest> request;
    Finish finish;
  };
  struct Presentation {
    std::uint64_t adId = 0;
    std::string format;
    std::shared_ptr<FullScreenAd> ad;
    std::weak_ptr<UIViewController> from;
    bool onScreen = false;
  };

  static AdsRegistry& shared();

  std::uint64_t addLoad(Load load);  // gives the load its id
  std::optional<Load> takeLoad(std::uint64_t id);
  std::vector<Load> loads() const;

  struct Ad {
    std::uint64_t id = 0;
    std::string format;
    std::shared_ptr<FullScreenAd> ad;
    bool dismissed = false;  // it was on screen and the user closed it
  };
  void addAd(const std::shared_ptr<FullScreenAd>& ad, std::uint64_t id, const std::string& format);
  std::shared_ptr<FullScreenAd> ad(std::uint64_t id) const;
  std::vector<Ad> liveAds() const;
  // The user closed the ad; nothing when the book no longer has it.
  void markDismissed(std::uint64_t id);

  void addPresentation(Presentation presentation);
  std::vector<Presentation> presentations() const;
  // Marks the ad as on screen; false when it was not waiting to present.
  bool putOnScreen(std::uint64_t adId);
  // Ends the presentation; none when there is none. The reward handler of an ad of the same format
  // closed earlier before its reward is released: only the ad of a format closed last can still
  // earn a late reward.
  std::optional<Presentation> takePresentation(std::uint64_t adId);

  struct RewardHandler {
    std::uint64_t adId = 0;
    std::string format;
    std::shared_ptr<FullScreenAd> ad;
    std::function<void()> handler;
    bool cameOnScreen = false;  // only an ad that reached the screen can earn its reward
  };
  void addRewardHandler(RewardHandler handler);
  // The handlers of ads that came on screen and have not earned their reward yet.
  std::vector<RewardHandler> rewardHandlers() const;
  // The handler of the ad's reward, once, if the ad came on screen; none otherwise.
  std::optional<RewardHandler> takeRewardHandler(std::uint64_t adId);
  // Forgets the ad's handler: an ad that failed to present earns nothing.
  void dropRewardHandler(std::uint64_t adId);

  void setObservers(std::function<void(const Load&)> loadStarted, std::function<void(const Presentation&)> presentationRequested);

 private:
  mutable std::mutex mutex_;
  std::uint64_t nextId_ = 1;
  std::vector<Load> loads_;
  struct Entry {
    std::string format;
    std::weak_ptr<FullScreenAd> ad;
    bool dismissed = false;
  };
  std::map<std::uint64_t, Entry> ads_;
  std::vector<Presentation> presentations_;
  std::vector<RewardHandler> rewardHandlers_;
  std::function<void(const Load&)> onLoadStarted_;
  std::function<void(const Presentation&)> onPresentationRequested_;
};
