#include "AdMobPlugin/AdMobPlugin.h"

#include <optional>

#include "AdMobPlugin/AdInterstitialExecutor.h"
#include "AdMobPlugin/AdRewardExecutor.h"
#include "AdMobPlugin/AdRewardInterstitialExecutor.h"
#include "AdMobPlugin/AppOpenAdPlugin.h"
#include "AdMobPlugin/AuthorizationStatusEnum.h"
#include "AdMobPlugin/ConsentExecutor.h"
#include "AdMobPlugin/BannerExecutor.h"
#include "AdMobPlugin/NativeAdExecutor.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/ResponseInfo.h"
#include "platform/consent/ConsentInformation.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/SystemLog.h"
#include "platform/runtime/Bridge.h"
#include "platform/tracking/ATTrackingManager.h"
#include "platform/uikit/UIApplication.h"

namespace {

std::vector<PluginMethod> makePluginMethods() {
  return {
      PluginMethod::promise("initialize", &AdMobPlugin::initialize),
      PluginMethod::promise("trackingAuthorizationStatus", &AdMobPlugin::trackingAuthorizationStatus),
      PluginMethod::promise("requestConsentInfo", &AdMobPlugin::requestConsentInfo),
      PluginMethod::promise("showPrivacyOptionsForm", &AdMobPlugin::showPrivacyOptionsForm),
      PluginMethod::promise("requestTrackingAuthorization", &AdMobPlugin::requestTrackingAuthorization),
      PluginMethod::promise("showConsentForm", &AdMobPlugin::showConsentForm),
      PluginMethod::promise("resetConsentInfo", &AdMobPlugin::resetConsentInfo),
      PluginMethod::promise("setApplicationMuted", &AdMobPlugin::setApplicationMuted),
      PluginMethod::promise("setApplicationVolume", &AdMobPlugin::setApplicationVolume),
      PluginMethod::promise("showBanner", &AdMobPlugin::showBanner),
      PluginMethod::promise("resumeBanner", &AdMobPlugin::resumeBanner),
      PluginMethod::promise("hideBanner", &AdMobPlugin::hideBanner),
      PluginMethod::promise("removeBanner", &AdMobPlugin::removeBanner),
      PluginMethod::promise("startNativeAdFeed", &AdMobPlugin::startNativeAdFeed),
      PluginMethod::promise("destroyNativeAdFeed", &AdMobPlugin::destroyNativeAdFeed),
      PluginMethod::promise("loadNativeAd", &AdMobPlugin::loadNativeAd),
      PluginMethod::promise("updateNativeAdPlacements", &AdMobPlugin::updateNativeAdPlacements),
      PluginMethod::promise("removeNativeAd", &AdMobPlugin::removeNativeAd),
      PluginMethod::promise("prepareInterstitial", &AdMobPlugin::prepareInterstitial),
      PluginMethod::promise("showInterstitial", &AdMobPlugin::showInterstitial),
      PluginMethod::promise("prepareRewardVideoAd", &AdMobPlugin::prepareRewardVideoAd),
      PluginMethod::promise("showRewardVideoAd", &AdMobPlugin::showRewardVideoAd),
      PluginMethod::promise("prepareRewardInterstitialAd", &AdMobPlugin::prepareRewardInterstitialAd),
      PluginMethod::promise("showRewardInterstitialAd", &AdMobPlugin::showRewardInterstitialAd),
      PluginMethod::promise("loadAppOpen", &AdMobPlugin::loadAppOpen),
      PluginMethod::promise("showAppOpen", &AdMobPlugin::showAppOpen),
      PluginMethod::promise("isAppOpenLoaded", &AdMobPlugin::isAppOpenLoaded),
  };
}

// An optional boolean option counts only when it is present and true.
bool isTrue(const PluginCall& call, const std::string& key) { return call.getBool(key).value_or(false); }

}  // namespace

AdMobPlugin::AdMobPlugin()
    : pluginMethods_(makePluginMethods()),
      appOpenAdPlugin(std::make_shared<AppOpenAdPlugin>()),
      bannerExecutor(std::make_shared<BannerExecutor>()),
      adInterstitialExecutor(std::make_shared<AdInterstitialExecutor>()),
      adRewardExecutor(std::make_shared<AdRewardExecutor>()),
      adRewardInterstitialExecutor(std::make_shared<AdRewardInterstitialExecutor>()),
      consentExecutor(std::make_shared<ConsentExecutor>()),
      nativeAdExecutor(std::make_shared<NativeAdExecutor>()) {}

AdMobPlugin::AdMobPlugin(const std::shared_ptr<Bridge>& bridge, std::string pluginId, std::string pluginName)
    : Plugin(bridge, std::move(pluginId), std::move(pluginName)),
      pluginMethods_(makePluginMethods()),
      appOpenAdPlugin(std::make_shared<AppOpenAdPlugin>()),
      bannerExecutor(std::make_shared<BannerExecutor>()),
      adInterstitialExecutor(std::make_shared<AdInterstitialExecutor>()),
      adRewardExecutor(std::make_shared<AdRewardExecutor>()),
      adRewardInterstitialExecutor(std::make_shared<AdRewardInterstitialExecutor>()),
      consentExecutor(std::make_shared<ConsentExecutor>()),
      nativeAdExecutor(std::make_shared<NativeAdExecutor>()) {}

// The native feed's views lie over the web view: they are taken down on the main thread, at once
// when the plugin goes there, else in a later turn that keeps the executor (and its ads) alive.
AdMobPlugin::~AdMobPlugin() {
  if (NSThread::isMainThread())
    nativeAdExecutor->destroyAll();
  else
    DispatchQueue::main().async([executor = nativeAdExecutor] { executor->destroyAll(); });
}

// Works only while a shared_ptr owns the plugin. The base class hands out a pointer to its own
// type, hence the cast.
std::shared_ptr<AdMobPlugin> AdMobPlugin::self() { return std::static_pointer_cast<AdMobPlugin>(shared_from_this()); }

// Only the consent executor gets its back-reference here, so the consent flow can run before
// initialize; the others get theirs from initialize. The base class's hook is deliberately not
// called.
void AdMobPlugin::load() { consentExecutor->plugin.set(self()); }

void AdMobPlugin::initialize(CallPtr call) {
  bannerExecutor->plugin.set(self());
  adInterstitialExecutor->plugin.set(self());
  adRewardExecutor->plugin.set(self());
  adRewardInterstitialExecutor->plugin.set(self());
  nativeAdExecutor->plugin.set(self());
  applyRequestConfiguration(call);
  AdsSdk::sharedInstance().start();
  call->resolve(json::object());
}

// Each option changes the shared configuration only when it is given, so leaving one out keeps
// what an earlier call set. The rating has to stay last, because its checks return early.
void AdMobPlugin::applyRequestConfiguration(const CallPtr& call) {
  // With testing on but no "testingDevices", an empty list is set, which replaces any identifiers
  // from before.
  if (isTrue(*call, "initializeForTesting"))
    AdsSdk::sharedInstance().requestConfiguration().setTestDeviceIdentifiers(call->getStringArray("testingDevices").value_or(std::vector<std::string>{}));
  // Tags are only ever raised here: a later false leaves an earlier true in place.
  if (isTrue(*call, "tagForChildDirectedTreatment")) AdsSdk::sharedInstance().requestConfiguration().setTagForChildDirectedTreatment(true);
  if (isTrue(*call, "tagForUnderAgeOfConsent")) AdsSdk::sharedInstance().requestConfiguration().setTagForUnderAgeOfConsent(true);
  const auto rating = call->getString("maxAdContentRating");
  if (!rating) return;
  std::optional<AdContentRating> chosen;
  // The match is exact and case-sensitive: "Teen" is accepted, "teen" is not.
  if (*rating == "General") chosen = AdContentRating::General;
  else if (*rating == "ParentalGuidance") chosen = AdContentRating::ParentalGuidance;
  else if (*rating == "Teen") chosen = AdContentRating::Teen;
  else if (*rating == "MatureAudience") chosen = AdContentRating::MatureAudience;
  // An unknown rating is only printed. The rating in force stays and initialize still goes on to
  // resolve.
  if (!chosen) {
    StandardOutput::printLine("maxAdContentRating can't find value");
    return;
  }
  AdsSdk::sharedInstance().requestConfiguration().setMaxAdContentRating(chosen);
}

void AdMobPlugin::trackingAuthorizationStatus(CallPtr call) {
  DispatchQueue::main().async([plugin = self(), call] { plugin->trackingStatusResult(call); });
}

void AdMobPlugin::trackingStatusResult(const CallPtr& call) {
  // Starts empty and the switch has no default, so a platform status outside the four listed
  // leaves it empty and the call is rejected instead of reporting a wrong value.
  std::optional<AuthorizationStatusEnum> status;
  switch (ATTrackingManager::trackingAuthorizationStatus()) {
    case ATTrackingManagerAuthorizationStatus::NotDetermined: status = AuthorizationStatusEnum::NotDetermined; break;
    case ATTrackingManagerAuthorizationStatus::Restricted: status = AuthorizationStatusEnum::Restricted; break;
    case ATTrackingManagerAuthorizationStatus::Denied: status = AuthorizationStatusEnum::Denied; break;
    case ATTrackingManagerAuthorizationStatus::Authorized: status = AuthorizationStatusEnum::Authorized; break;
  }
  if (!status) {
    call->reject("trackingAuthorizationStatus can't get status");
    return;
  }
  call->resolve(json{{"status", rawValue(*status)}});
}

// The options are read here and copied into the queued work, so the main-queue part depends only
// on plain values. A missing "debugGeography" becomes 0, and a missing or non-array identifier
// list becomes an empty one.
void AdMobPlugin::requestConsentInfo(CallPtr call) {
  const std::int64_t debugGeography = call->getInt("debugGeography").value_or(0);
  const bool tagForUnderAgeOfConsent = isTrue(*call, "tagForUnderAgeOfConsent");
  // Elements that are not strings are skipped, keeping the others in their order.
  std::vector<std::string> testDeviceIdentifiers;
  if (const auto identifiers = call->getArray("testDeviceIdentifiers"))
    for (const auto& identifier : *identifiers)
      if (identifier.is_string()) testDeviceIdentifiers.push_back(identifier.get<std::string>());
  DispatchQueue::main().async([plugin = self(), call, debugGeography, testDeviceIdentifiers, tagForUnderAgeOfConsent] {
    auto parameters = std::make_shared<ConsentRequestParameters>();
    auto debugSettings = std::make_shared<ConsentDebugSettings>();
    debugSettings->geography = debugGeography;
    debugSettings->testDeviceIdentifiers = testDeviceIdentifiers;
    // Attached also with the defaults.
    parameters->debugSettings = debugSettings;
    parameters->tagForUnderAgeOfConsent = tagForUnderAgeOfConsent;
    // The completion holds the consent executor itself rather than the plugin, so the answer can
    // still be handled if the plugin is released while the request is running.
    ConsentInformation::sharedInstance().requestConsentInfoUpdateWithParameters(
        parameters, [executor = plugin->consentExecutor, call](ErrorPtr error) { executor->onConsentInfoUpdated(error, call); });
  });
}

void AdMobPlugin::showPrivacyOptionsForm(CallPtr call) {
  runOnMain(call, [](AdMobPlugin& plugin, const CallPtr& call) { plugin.consentExecutor->showPrivacyOptionsForm(call); });
}

void AdMobPlugin::showConsentForm(CallPtr call) {
  runOnMain(call, [](AdMobPlugin& plugin, const CallPtr& call) { plugin.consentExecutor->showConsentForm(call); });
}

void AdMobPlugin::resetConsentInfo(CallPtr call) {
  // Needs no executor: the reset acts on the shared consent information and the call is answered
  // at once, without a payload.
  runOnMain(call, [](AdMobPlugin&, const CallPtr& call) {
    ConsentInformation::sharedInstance().reset();
    call->resolve();
  });
}

void AdMobPlugin::requestTrackingAuthorization(CallPtr call) {
  // Script learns the outcome from trackingAuthorizationStatus; the answer only says it is known.
  ATTrackingManager::requestTrackingAuthorization([call](ATTrackingManagerAuthorizationStatus) { call->resolve(json::object()); });
}

void AdMobPlugin::setApplicationMuted(CallPtr call) {
  const auto muted = call->getBool("muted");
  // Unlike the options read through isTrue, a missing value is an error here: taking it as false
  // would unmute the application without being asked to.
  if (!muted) {
    call->reject("muted property cannot be null");
    return;
  }
  AdsSdk::sharedInstance().setApplicationMuted(*muted);
  call->resolve(json::object());
}

void AdMobPlugin::setApplicationVolume(CallPtr call) {
  const auto volume = call->getFloat("volume");
  if (!volume) {
    call->reject("volume property cannot be null");
    return;
  }
  // Limits the volume to the range 0 to 1 instead of rejecting it: 1.7 becomes 1, -0.2 becomes 0
  // and 0.5 passes unchanged.
  float clamped = *volume;
  if (clamped > 1) clamped = 1;
  if (clamped < 0) clamped = 0;
  AdsSdk::sharedInstance().setApplicationVolume(clamped);
  call->resolve(json::object());
}

// Does its own hop instead of using runOnMain, because the request and ad unit identifier prepared
// here must travel along with the call.
void AdMobPlugin::showBanner(CallPtr call) {
  auto adUnitId = resolveAdUnitId(*call, bannerTestAdUnitId);
  auto request = makeAdRequest(isTrue(*call, "npa"));
  DispatchQueue::main().async([plugin = self(), call, request, adUnitId] { plugin->bannerExecutor->showBanner(call, request, adUnitId); });
}

void AdMobPlugin::resumeBanner(CallPtr call) {
  runOnMain(call, [](AdMobPlugin& plugin, const CallPtr& call) { plugin.bannerExecutor->resumeBanner(call); });
}

void AdMobPlugin::hideBanner(CallPtr call) {
  runOnMain(call, [](AdMobPlugin& plugin, const CallPtr& call) { plugin.bannerExecutor->hideBanner(call); });
}

void AdMobPlugin::removeBanner(CallPtr call) {
  runOnMain(call, [](AdMobPlugin& plugin, const CallPtr& call) {
    // This executor method takes no call, so the answer is given here; hideBanner and resumeBanner
    // hand the call over instead.
    plugin.bannerExecutor->removeBanner();
    call->resolve(json::object());
  });
}

void AdMobPlugin::startNativeAdFeed(CallPtr call) {
  runOnMain(call, [](AdMobPlugin& plugin, const CallPtr& call) { plugin.nativeAdExecutor->startNativeAdFeed(call); });
}

void AdMobPlugin::destroyNativeAdFeed(CallPtr call) {
  runOnMain(call, [](AdMobPlugin& plugin, const CallPtr& call) { plugin.nativeAdExecutor->destroyNativeAdFeed(call); });
}

void AdMobPlugin::loadNativeAd(CallPtr call) {
  auto request = makeAdRequest(isTrue(*call, "npa"));
  DispatchQueue::main().async([plugin = self(), call, request] { plugin->nativeAdExecutor->startNativeAdLoad(call, request); });
}

void AdMobPlugin::updateNativeAdPlacements(CallPtr call) {
  runOnMain(call, [](AdMobPlugin& plugin, const CallPtr& call) { plugin.nativeAdExecutor->updatePlacements(call); });
}

void AdMobPlugin::removeNativeAd(CallPtr call) {
  runOnMain(call, [](AdMobPlugin& plugin, const CallPtr& call) { plugin.nativeAdExecutor->removeNativeAd(call); });
}

// One body serves the three full-screen formats. The executor and ad types are both deduced from
// the member pointers: passing onInterstitialLoaded makes Ad an InterstitialAd, and so selects
// InterstitialAd::load. A new format needs only its test identifier, its executor field and a
// completion with this signature.
template <class Executor, class Ad>
void AdMobPlugin::prepareFullScreenAd(const CallPtr& call, const std::string& testAdUnitId,
                                      const std::shared_ptr<Executor> AdMobPlugin::*executorField,
                                      void (Executor::*completion)(std::shared_ptr<Ad>, ErrorPtr, const CallPtr&, const std::string&)) {
  auto adUnitId = resolveAdUnitId(*call, testAdUnitId);
  auto request = makeAdRequest(isTrue(*call, "npa"));
  DispatchQueue::main().async([plugin = self(), call, request, adUnitId, executorField, completion] {
    // Copied out of the plugin so that the load completion keeps the executor alive, not the
    // plugin. The plugin is held only until this queued step has run.
    auto executor = (*plugin).*executorField;
    Ad::load(adUnitId, request, [executor, call, adUnitId, completion](std::shared_ptr<Ad> ad, ErrorPtr error) {
      ((*executor).*completion)(std::move(ad), std::move(error), call, adUnitId);
    });
  });
}

void AdMobPlugin::prepareInterstitial(CallPtr call) {
  prepareFullScreenAd(call, interstitialTestAdUnitId, &AdMobPlugin::adInterstitialExecutor, &AdInterstitialExecutor::onInterstitialLoaded);
}

// Shows hop to the main queue because presenting looks up the root view controller, which belongs
// to the main thread.
void AdMobPlugin::showInterstitial(CallPtr call) {
  runOnMain(call, [](AdMobPlugin& plugin, const CallPtr& call) { plugin.adInterstitialExecutor->show(call); });
}

void AdMobPlugin::prepareRewardVideoAd(CallPtr call) {
  prepareFullScreenAd(call, rewardedTestAdUnitId, &AdMobPlugin::adRewardExecutor, &AdRewardExecutor::onRewardedLoaded);
}

void AdMobPlugin::showRewardVideoAd(CallPtr call) {
  runOnMain(call, [](AdMobPlugin& plugin, const CallPtr& call) { plugin.adRewardExecutor->show(call); });
}

void AdMobPlugin::prepareRewardInterstitialAd(CallPtr call) {
  prepareFullScreenAd(call, rewardedInterstitialTestAdUnitId, &AdMobPlugin::adRewardInterstitialExecutor,
                      &AdRewardInterstitialExecutor::onRewardedInterstitialLoaded);
}

void AdMobPlugin::showRewardInterstitialAd(CallPtr call) {
  runOnMain(call, [](AdMobPlugin& plugin, const CallPtr& call) { plugin.adRewardInterstitialExecutor->show(call); });
}

// The app-open methods go straight to their owner on the calling thread.
void AdMobPlugin::loadAppOpen(CallPtr call) { appOpenAdPlugin->loadAppOpen(call, makeNotify()); }

void AdMobPlugin::showAppOpen(CallPtr call) {
  // Passes a function rather than a view controller, so the window lookup happens when the
  // app-open code asks for it and not at the moment of this call.
  appOpenAdPlugin->showAppOpen(call, [plugin = self()] { return plugin->findRootViewController(); }, makeNotify());
}

void AdMobPlugin::isAppOpenLoaded(CallPtr call) { appOpenAdPlugin->isAppOpenLoaded(call); }

// The plugin owns the app-open object, and an ad's paid handler may keep this function for as long
// as the ad lives. A strong reference could therefore form a cycle; with a weak one, events
// arriving after the plugin is gone are dropped.
std::function<void(const std::string&, const json&)> AdMobPlugin::makeNotify() {
  return [weakPlugin = std::weak_ptr<AdMobPlugin>(self())](const std::string& eventName, const json& payload) {
    if (auto plugin = weakPlugin.lock()) plugin->notifyListeners(eventName, payload);
  };
}

// The body receives the plugin and call as arguments, so callers can pass lambdas that capture
// nothing. It must not be empty, since calling an empty std::function throws.
void AdMobPlugin::runOnMain(const CallPtr& call, std::function<void(AdMobPlugin&, const CallPtr&)> body) {
  DispatchQueue::main().async([plugin = self(), call, body = std::move(body)] { body(*plugin, call); });
}

std::shared_ptr<UIViewController> AdMobPlugin::findRootViewController() const {
  auto& application = UIApplication::sharedApplication();
  std::shared_ptr<UIWindow> window;
  // The application delegate's window wins; scenes are searched only when there is no delegate or
  // it has no window.
  if (auto delegate = application.delegate()) window = delegate->window();
  if (!window) {
    // Only the first connected scene is tried, in whatever order the platform lists them.
    const auto scenes = application.connectedScenes();
    if (scenes.empty()) return nullptr;
    auto windowScene = std::dynamic_pointer_cast<UIWindowScene>(scenes.front());
    if (!windowScene) return nullptr;
    const auto windows = windowScene->windows();
    // Prefers the key window and otherwise takes the first. With windows A and B where B is key, B
    // is used; if neither is key, A is.
    for (const auto& candidate : windows) {
      if (candidate->isKeyWindow()) {
        window = candidate;
        break;
      }
    }
    if (!window) {
      if (windows.empty()) return nullptr;
      window = windows.front();
    }
  }
  // May still be null when the window has no root view controller, so callers have to check the
  // result.
  return window->rootViewController();
}

std::string AdMobPlugin::resolveAdUnitId(const PluginCall& call, const std::string& testAdUnitId) {
  std::string adUnitId = call.getString("adId").value_or(testAdUnitId);
  // Applied after "adId" has been read, so testing wins even when script names a real ad unit.
  if (isTrue(call, "isTesting")) adUnitId = testAdUnitId;
  return adUnitId;
}

std::shared_ptr<AdRequest> AdMobPlugin::makeAdRequest(bool npa) {
  auto request = std::make_shared<AdRequest>();
  // Without npa no extras are registered at all, rather than a parameter saying no.
  if (npa) {
    auto extras = std::make_shared<AdNetworkExtras>();
    extras->additionalParameters = {{"npa", "1"}};
    request->registerAdNetworkExtras(std::move(extras));
  }
  return request;
}

json AdMobPlugin::buildPaidEventData(const std::string& adUnitId, const AdValue& value, const std::string& networkName,
                                     const std::string& impressionId) {
  // Shifting the decimal exponent keeps the amount exact; int64Value rounds what fraction is left
  // to the nearest micro.
  const std::int64_t valueMicros = value.value.decimalNumberByMultiplyingByPowerOf10(6).int64Value();
  return buildPaidEventData(adUnitId, valueMicros, value.currencyCode, static_cast<int>(value.precision), networkName, impressionId);
}

// Both overloads end here, so the payload keys are spelled in one place and stay the same for
// every ad format that uses them.
json AdMobPlugin::buildPaidEventData(const std::string& adUnitId, std::int64_t valueMicros, const std::string& currencyCode, int precision,
                                     const std::string& networkName, const std::string& impressionId) {
  return json{{"adUnitId", adUnitId},   {"valueMicros", valueMicros}, {"currencyCode", currencyCode},
              {"precision", precision}, {"networkName", networkName}, {"impressionId", impressionId}};
}

std::pair<std::string, std::string> AdMobPlugin::paidEventSources(const std::shared_ptr<const ResponseInfo>& info) {
  std::pair<std::string, std::string> sources;
  if (info) {
    if (info->loadedAdNetworkResponseInfo) sources.first = info->loadedAdNetworkResponseInfo->adNetworkClassName;
    sources.second = info->responseIdentifier.value_or("");
  }
  return sources;
}

// Tells the page only on the step from no ads to one. If A and then B come on screen, only A
// suspends; when A leaves, B still holds the media, and only B leaving resumes it. Inserting the
// same ad twice changes nothing, so a repeated callback can't upset the balance.
void AdMobPlugin::suspendWebMedia(ObjectIdentity ad) {
  const bool added = webMediaSuspenders.insert(ad).second;
  if (added && webMediaSuspenders.size() == 1) setWebMediaSuspended(true);
}

void AdMobPlugin::resumeWebMedia(ObjectIdentity ad) {
  // Checking that something was really removed matters for an ad that failed before it was shown:
  // the set may be empty, yet there is nothing to resume.
  const bool removed = webMediaSuspenders.erase(ad) > 0;
  if (removed && webMediaSuspenders.empty()) setWebMediaSuspended(false);
}

// Without a bridge or web view the page is not told, and is not told later either.
void AdMobPlugin::setWebMediaSuspended(bool suspended) {
  auto bridge = this->bridge();
  if (!bridge) return;
  // The null argument means that no completion is requested, so nothing here waits for the change
  // to take effect.
  if (auto webView = bridge->webView()) webView->setAllMediaPlaybackSuspended(suspended, nullptr);
}
