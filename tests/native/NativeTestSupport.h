#pragma once
// A device with the ads plugin initialised, and the steps of the native feed: open feeds, load and
// deliver ads, place them, and find each ad's views on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/NativeAdsControl.h"
#include "platform/webkit/WebKitControl.h"
#include "platform/webkit/WKWebView.h"
#include "tests/ads/AdsTestSupport.h"

class NativeTest : public AdsTest {
 protected:
  NativeTest() { call("init", "initialize"); }

  std::shared_ptr<WKWebView> webView() const { return bridge->webView(); }

  void startFeed(const std::string& id, const std::string& feed, const std::string& session = "s1") {
    call(id, "startNativeAdFeed", {{"feedId", feed}, {"sessionId", session}});
  }
  // A load for the slot on the test ad unit; answers the load id the SDK gave it (0 when none started).
  std::uint64_t load(const std::string& id, const std::string& feed, const std::string& slot, json options = json::object(),
                     const std::string& session = "s1") {
    std::uint64_t newest = 0;
    for (const auto& l : NativeAdsControl::pendingLoads()) newest = std::max(newest, l.id);
    options["feedId"] = feed;
    options["sessionId"] = session;
    options["slotKey"] = slot;
    if (!options.contains("adId") && !options.contains("isTesting")) options["isTesting"] = true;
    call(id, "loadNativeAd", options);
    std::uint64_t started = 0;
    for (const auto& l : NativeAdsControl::pendingLoads())
      if (l.id > newest) started = l.id;
    return started;
  }
  static NativeAd::Assets assets(bool video = false) {
    NativeAd::Assets a;
    a.headline = "Headline";
    a.body = "Body";
    a.advertiser = "Advertiser";
    a.callToAction = "Install";
    a.icon = std::make_shared<NativeAdImage>(NativeAdImage{std::make_shared<UIImage>("icon", CGSize{64, 64})});
    a.mediaContent = std::make_shared<MediaContent>(MediaContent{video, 16.0 / 9});
    a.responseInfo = std::make_shared<ResponseInfo>(ResponseInfo{"response-1", ResponseInfo::AdNetworkResponseInfo{"NetworkAdapter"}});
    return a;
  }
  // Loads the slot and lets its ad arrive; answers the ad's id.
  std::uint64_t loaded(const std::string& id, const std::string& feed, const std::string& slot, json options = json::object(),
                       const std::string& session = "s1") {
    const auto loadId = load(id, feed, slot, std::move(options), session);
    EXPECT_NE(loadId, 0u);
    EXPECT_TRUE(NativeAdsControl::deliverAd(loadId, assets()));
    run();
    return loadId;
  }

  static json rect(double x, double y, double w, double h) { return {{"x", x}, {"y", y}, {"width", w}, {"height", h}}; }
  static json placement(const std::string& feed, const std::string& slot, json r, json clip, double generation = 0) {
    return {{"visible", true}, {"feedId", feed}, {"slotKey", slot}, {"generation", generation}, {"rect", r}, {"clipRect", clip}};
  }
  void place(const std::string& id, const std::string& feed, json placements, std::int64_t sequence, json extra = json::object(),
             const std::string& session = "s1") {
    extra["feedId"] = feed;
    extra["sessionId"] = session;
    extra["sequence"] = sequence;
    extra["placements"] = std::move(placements);
    call(id, "updateNativeAdPlacements", extra);
  }

  std::shared_ptr<NativeAdView> adView(std::uint64_t adId) const {
    auto views = NativeAdsControl::assetViews(adId);
    return views ? views->adView : nullptr;
  }
  std::shared_ptr<UIView> clipOf(std::uint64_t adId) const {
    auto view = adView(adId);
    return view ? view->superview() : nullptr;
  }
  // Shown: the clipping view is in the window and not hidden.
  bool shown(std::uint64_t adId) const {
    auto clip = clipOf(adId);
    return clip && clip->superview() && clip->window() && !clip->isHidden();
  }
  // The clipping views over the web view, back to front.
  std::vector<std::shared_ptr<UIView>> overlays() const {
    std::vector<std::shared_ptr<UIView>> out;
    for (const auto& v : window->subviews())
      if (v != webView()) out.push_back(v);
    return out;
  }
  std::vector<json> eventsNamed(const std::string& name) const {
    std::vector<json> out;
    for (const auto& l : lines("event"))
      if (l["event"] == "AdMob." + name) out.push_back(l["data"]);
    return out;
  }
};
