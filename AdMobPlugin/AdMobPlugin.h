#pragma once
// The script plugin "AdMob": it owns one object per ad feature, hands each script method to the
// object that implements it on the thread or queue the method needs, and offers those objects the
// operations they share (the hop to the main queue, the root view controller, ad unit identifiers
// and requests, the paid-event payload, and the suspension of the page's media while full-screen
// ads are on screen). The runtime creates it by class and calls its load hook.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdValue.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/ObjectIdentity.h"
#include "platform/runtime/Plugin.h"
#include "platform/uikit/UIViewController.h"

class AdInterstitialExecutor;
class AppOpenAdPlugin;
class BannerExecutor;
class AdRewardExecutor;
class AdRewardInterstitialExecutor;
class ConsentExecutor;
class NativeAdExecutor;
struct ResponseInfo;

class AdMobPlugin : public Plugin {
 public:
  // The AdMob network's published test ad unit identifiers.
  inline static const std::string bannerTestAdUnitId = "ca-app-pub-3940256099942544/6300978111";
  inline static const std::string interstitialTestAdUnitId = "ca-app-pub-3940256099942544/1033173712";
  inline static const std::string rewardedTestAdUnitId = "ca-app-pub-3940256099942544/1712485313";
  inline static const std::string rewardedInterstitialTestAdUnitId = "ca-app-pub-3940256099942544/6978759866";
  inline static const std::string nativeTestAdUnitId = "ca-app-pub-3940256099942544/3986624511";

  AdMobPlugin();
  AdMobPlugin(const std::shared_ptr<Bridge>& bridge, std::string pluginId, std::string pluginName);
  ~AdMobPlugin() override;

  std::string identifier() const override { return identifier_; }
  std::string jsName() const override { return jsName_; }
  const std::vector<PluginMethod>& pluginMethods() const override { return pluginMethods_; }

  void load() override;

  // Script methods.
  void initialize(CallPtr call);
  void trackingAuthorizationStatus(CallPtr call);
  void requestConsentInfo(CallPtr call);
  void showPrivacyOptionsForm(CallPtr call);
  void requestTrackingAuthorization(CallPtr call);
  void showConsentForm(CallPtr call);
  void resetConsentInfo(CallPtr call);
  void setApplicationMuted(CallPtr call);
  void setApplicationVolume(CallPtr call);
  void showBanner(CallPtr call);
  void resumeBanner(CallPtr call);
  void hideBanner(CallPtr call);
  void removeBanner(CallPtr call);
  void startNativeAdFeed(CallPtr call);
  void destroyNativeAdFeed(CallPtr call);
  void loadNativeAd(CallPtr call);
  void updateNativeAdPlacements(CallPtr call);
  void removeNativeAd(CallPtr call);
  void prepareInterstitial(CallPtr call);
  void showInterstitial(CallPtr call);
  void prepareRewardVideoAd(CallPtr call);
  void showRewardVideoAd(CallPtr call);
  void prepareRewardInterstitialAd(CallPtr call);
  void showRewardInterstitialAd(CallPtr call);
  void loadAppOpen(CallPtr call);
  void showAppOpen(CallPtr call);
  void isAppOpenLoaded(CallPtr call);

  // Applies initialize's targeting options to the SDK's request configuration.
  void applyRequestConfiguration(const CallPtr& call);
  // Reads the tracking-authorisation status and answers the call with it.
  void trackingStatusResult(const CallPtr& call);

  // Runs body(plugin, call) in a later turn of the main queue, keeping both alive until then.
  void runOnMain(const CallPtr& call, std::function<void(AdMobPlugin&, const CallPtr&)> body);
  // The view controller every full-screen ad is presented from; none when there is no window.
  // Main thread.
  std::shared_ptr<UIViewController> findRootViewController() const;
  // "adId", or the format's test ad unit when "adId" is missing or "isTesting" is true.
  static std::string resolveAdUnitId(const PluginCall& call, const std::string& testAdUnitId);
  // A plain request, asking for ads that are not personalised when npa is true.
  static std::shared_ptr<AdRequest> makeAdRequest(bool npa);
  static json buildPaidEventData(const std::string& adUnitId, const AdValue& value, const std::string& networkName,
                                 const std::string& impressionId);
  // The same payload from a value already in micros.
  static json buildPaidEventData(const std::string& adUnitId, std::int64_t valueMicros, const std::string& currencyCode, int precision,
                                 const std::string& networkName, const std::string& impressionId);
  // The network name and the impression identifier a paid value is reported with: the adapter class
  // of the loaded ad-network response and the response identifier, each empty when missing.
  static std::pair<std::string, std::string> paidEventSources(const std::shared_ptr<const ResponseInfo>& info);
  // Counts the full-screen ads on screen: the first in suspends the page's media, the last out
  // resumes it. Main thread.
  void suspendWebMedia(ObjectIdentity ad);
  void resumeWebMedia(ObjectIdentity ad);

 private:
  std::shared_ptr<AdMobPlugin> self();
  // Sends an app-open event through this plugin while it is there.
  std::function<void(const std::string&, const json&)> makeNotify();
  void setWebMediaSuspended(bool suspended);
  // A full-screen format's prepare: the ad unit and the request on the calling thread, then the
  // load on the main queue, whose completion goes to the executor in the field.
  template <class Executor, class Ad>
  void prepareFullScreenAd(const CallPtr& call, const std::string& testAdUnitId, const std::shared_ptr<Executor> AdMobPlugin::*executorField,
                           void (Executor::*completion)(std::shared_ptr<Ad>, ErrorPtr, const CallPtr&, const std::string&));

  std::string identifier_ = "AdMob";
  std::string jsName_ = "AdMob";
  std::vector<PluginMethod> pluginMethods_;
  const std::shared_ptr<AppOpenAdPlugin> appOpenAdPlugin;
  const std::shared_ptr<BannerExecutor> bannerExecutor;
  const std::shared_ptr<AdInterstitialExecutor> adInterstitialExecutor;
  const std::shared_ptr<AdRewardExecutor> adRewardExecutor;
  const std::shared_ptr<AdRewardInterstitialExecutor> adRewardInterstitialExecutor;
  const std::shared_ptr<ConsentExecutor> consentExecutor;
  const std::shared_ptr<NativeAdExecutor> nativeAdExecutor;
  std::unordered_set<ObjectIdentity> webMediaSuspenders;
};
