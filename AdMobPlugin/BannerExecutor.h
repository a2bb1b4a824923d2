#pragma once
// Banner ads: one banner at a time, laid over the page in the root view controller's view, centred
// and pinned to the top or bottom of its safe area. Owns the SDK's banner view and is its delegate;
// what happens after showBanner has answered reaches script only as events. Main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "AdMobPlugin/AdMobPlugin.h"
#include "AdMobPlugin/BannerAdPluginEvents.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/BannerViewDelegate.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/WeakReference.h"
#include "platform/runtime/PluginCall.h"

class BannerExecutor : public BannerViewDelegate, public std::enable_shared_from_this<BannerExecutor> {
 public:
  // Every banner view carries it; hiding, resuming and removing find the banner on screen by it.
  static constexpr std::int64_t bannerTag = 2743243288699;

  // The owning plugin, set by initialize; events go out only through it.
  WeakReference<AdMobPlugin> plugin;

  void showBanner(const CallPtr& call, const std::shared_ptr<AdRequest>& request, const std::string& adUnitId);
  // Answers in a later turn of the main queue.
  void hideBanner(const CallPtr& call);
  void resumeBanner(const CallPtr& call);
  void removeBanner();

  void bannerViewDidReceiveAd(const std::shared_ptr<BannerView>& view) override;
  void bannerViewDidFailToReceiveAdWithError(const std::shared_ptr<BannerView>& view, const ErrorPtr& error) override;
  void bannerViewDidRecordImpression(const std::shared_ptr<BannerView>& view) override;
  void bannerViewWillPresentScreen(const std::shared_ptr<BannerView>& view) override;
  void bannerViewWillDismissScreen(const std::shared_ptr<BannerView>& view) override;

 private:
  // Puts the banner that received an ad into the root view, pinned by two constraints.
  void placeBanner(const std::shared_ptr<BannerView>& view);
  void hideBannerBody(const CallPtr& call);
  void onPaidEvent(const AdValue& value);
  // Sends the event through the plugin while it is there; nothing otherwise.
  void send(BannerAdPluginEvents event, const json& payload);

  std::shared_ptr<BannerView> bannerView;
  std::string adPosition;
  std::int64_t margin = 0;
};
