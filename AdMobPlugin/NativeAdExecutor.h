#pragma once
// The native ad feed: up to two feeds, each opened by the page under a session, each holding up to
// three native ads in slots the page names, loaded or loading. Owns every native ad, every load in
// flight and every feed's scroll tracker; is the delegate of every loader it starts and of every ad
// it keeps. Loaded ads are drawn by a PluginNativeAdView inside a clipping view laid over the web
// view, hidden until the page places them (updatePlacements). Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AdMobPlugin/AdMobPlugin.h"
#include "AdMobPlugin/NativeAdEvent.h"
#include "AdMobPlugin/NativeAdFeedSessions.h"
#include "AdMobPlugin/NativeAdLoadsInFlight.h"
#include "AdMobPlugin/NativeAdPlacementValue.h"
#include "AdMobPlugin/NativeAdScrollTracker.h"
#include "AdMobPlugin/PluginNativeAdView/PluginNativeAdView.h"
#include "platform/ads/AdLoader.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/NativeAd.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/ObjectIdentity.h"
#include "platform/foundation/WeakReference.h"
#include "platform/runtime/PluginCall.h"
#include "platform/uikit/UIView.h"
#include "platform/webkit/WKWebView.h"

// The key of one slot in the executor's states: the pair of the feed identifier and the slot key,
// compared member by member, so no two (feed, slot) pairs share a key, whatever characters they
// hold. A lookup takes the pair as views (`stateKey`), so finding a slot copies no text.
struct StateKeyView {
  std::string_view feedId;
  std::string_view slotKey;
  auto operator<=>(const StateKeyView&) const = default;
};
struct StateKey {
  std::string feedId;
  std::string slotKey;
  operator StateKeyView() const { return {feedId, slotKey}; }
};
struct StateKeyLess {
  using is_transparent = void;
  bool operator()(StateKeyView a, StateKeyView b) const { return a < b; }
};
inline StateKeyView stateKey(const std::string& feedId, const std::string& slotKey) { return {feedId, slotKey}; }

// The option's string trimmed of whitespace and newlines when it is not empty then; otherwise the
// call is rejected with the key followed by " must not be empty", and none is given.
std::optional<std::string> requiredString(PluginCall& call, const std::string& key);

// "feedId" then "sessionId", each a required string; none once either rejected the call.
std::optional<std::pair<std::string, std::string>> requiredFeedAndSession(PluginCall& call);

// The payload every native-ad event carries.
json nativeEventPayload(const std::string& feedId, const std::string& sessionId, const std::string& slotKey);

class NativeAdExecutor : public NativeAdLoaderDelegate, public NativeAdDelegate, public std::enable_shared_from_this<NativeAdExecutor> {
 public:
  // Script methods' bodies, on the main queue.
  void startNativeAdFeed(const CallPtr& call);
  void destroyNativeAdFeed(const CallPtr& call);
  void startNativeAdLoad(const CallPtr& call, const std::shared_ptr<AdRequest>& request);
  void removeNativeAd(const CallPtr& call);
  void updatePlacements(const CallPtr& call);

  // Closes every feed: loads in flight are rejected, ads taken off the screen, trackers ended. No
  // events.
  void destroyAll();

  void adLoaderDidReceiveNativeAd(const std::shared_ptr<AdLoader>& loader, const std::shared_ptr<NativeAd>& ad) override;
  void adLoaderDidFailToReceiveAdWithError(const std::shared_ptr<AdLoader>& loader, const ErrorPtr& error) override;
  void nativeAdDidRecordClick(const std::shared_ptr<NativeAd>& ad) override;
  void nativeAdDidRecordImpression(const std::shared_ptr<NativeAd>& ad) override;
  void nativeAdWillPresentScreen(const std::shared_ptr<NativeAd>& ad) override;
  void nativeAdDidDismissScreen(const std::shared_ptr<NativeAd>& ad) override;

  const std::int64_t maxAdsPerFeed = 3;
  // The owning plugin, set by initialize; events go out only through it.
  WeakReference<AdMobPlugin> plugin;

 private:
  // One loaded ad in its slot.
  class State {
   public:
    State(std::string feedId, bool isSmall, std::string sessionId, std::string slotKey, std::shared_ptr<NativeAd> nativeAd,
          std::shared_ptr<PluginNativeAdView> adView, std::shared_ptr<UIView> clippingView)
        : feedId(std::move(feedId)), isSmall(isSmall), sessionId(std::move(sessionId)), slotKey(std::move(slotKey)),
          nativeAd(std::move(nativeAd)), adView(std::move(adView)), clippingView(std::move(clippingView)) {}
    const std::string feedId;
    const bool isSmall;
    const std::string sessionId;
    const std::string slotKey;
    const std::shared_ptr<NativeAd> nativeAd;
    const std::shared_ptr<PluginNativeAdView> adView;
    const std::shared_ptr<UIView> clippingView;
    std::int64_t generation = -1;
  };
  // One load in flight.
  struct Pending {
    std::shared_ptr<AdLoader> loader;
    CallPtr call;
    std::string feedId;
    std::string sessionId;
    std::string slotKey;
    std::string templateName;
    json style;
  };

  void removeFeed(const std::string& feedId);
  void removeState(StateKeyView key);
  void cancelPending(const std::string& feedId, const std::string& slotKey);
  // Rejects the call of each load taken out of pending, in their order: the SDK's loads go on, and
  // their outcomes find no entry and are ignored.
  static void rejectCancelled(const std::vector<Pending>& loads);
  void notifyAdEvent(NativeAdEvent kind, const std::shared_ptr<NativeAd>& ad);
  struct PaidCapture {
    std::weak_ptr<NativeAdExecutor> executor;
    std::weak_ptr<NativeAd> ad;
    std::weak_ptr<State> state;
    std::string feedId, slotKey, sessionId, adUnitId;
  };
  static void reportPaidEvent(const AdValue& value, const PaidCapture& captured);
  static void detach(const State& state);
  void send(NativeAdEvent event, const json& payload);
  // The plugin's bridge's web view; none when the plugin, the bridge or the web view is missing.
  std::shared_ptr<WKWebView> pluginWebView() const;

  // Placements and scroll tracking (NativeAdPlacements.cpp).
  //
  // The call's "placements" (absent or not an array: none) that are objects giving a placement for
  // the feed, in their order.
  static std::vector<NativeAdPlacementValue> validPlacements(const PluginCall& call, const std::string& feedId);
  // Answers true when the call carried a scroll-container object; the call is then answered.
  bool bindScrollTracker(const CallPtr& call, const std::string& feedId);
  static void renderTrackedPlacements(const std::vector<NativeAdPlacementValue>& placements, const std::weak_ptr<NativeAdExecutor>& executor,
                                      const std::string& feedId);
  // Places, shows and raises the ad of the placement's slot, whose rectangles are in the coordinates
  // of webView: the plugin's bridge's web view, looked up once by the caller for all the placements
  // it applies (null when the plugin, the bridge or the web view is missing).
  void applyPlacement(const NativeAdPlacementValue& placement, const WKWebView* webView);
  void hideFeed(const std::string& feedId);

  std::map<StateKey, std::shared_ptr<State>, StateKeyLess> states;
  NativeAdLoadsInFlight<Pending> pending;
  NativeAdFeedSessions feedSessions;
  std::map<std::string, std::shared_ptr<NativeAdScrollTracker>> scrollTrackers;
};
