// Device actions of the SDK's native ads (native.*): how native loads end, what the user and the ad
// network do with the ads served, a description of an ad view as it is drawn; and the native
// autopilot.
#include "platform/PlatformContext.h"
#include "platform/ads/NativeAdsControl.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"
#include "sim/NativeAdViewDescription.h"
#include "sim/actions/AdFields.h"

namespace {

// The oldest native load in flight, or the one the line's "load" or "adUnitId" picks.
PendingNativeAdLoad pendingLoad(const json& line) {
  const auto id = optionalInteger(line, "load");
  const auto adUnitId = optionalString(line, "adUnitId");
  for (const auto& load : NativeAdsControl::pendingLoads())
    if ((!id || load.id == static_cast<std::uint64_t>(*id)) && (!adUnitId || load.adUnitId == *adUnitId)) return load;
  std::string message = "no native ad load in flight";
  if (id) message = "no native ad load " + std::to_string(*id) + " in flight";
  if (adUnitId) message += " for ad unit \"" + *adUnitId + "\"";
  throw ScenarioError(message);
}

// The newest native ad the app holds, or the one the line's "ad" or "adUnitId" picks.
ServedNativeAd servedAd(const json& line) {
  const auto id = optionalInteger(line, "ad");
  const auto adUnitId = optionalString(line, "adUnitId");
  const auto ads = NativeAdsControl::servedAds();
  for (auto it = ads.rbegin(); it != ads.rend(); ++it)
    if ((!id || it->id == static_cast<std::uint64_t>(*id)) && (!adUnitId || it->adUnitId == *adUnitId)) return *it;
  std::string message = id ? "no native ad " + std::to_string(*id) + " held by the app" : std::string("no native ad held by the app");
  if (adUnitId) message += " for ad unit \"" + *adUnitId + "\"";
  throw ScenarioError(message);
}

// A text asset: the default when the field is left out, none for null.
std::optional<std::string> textAsset(const json& line, const std::string& field, const std::string& byDefault) {
  auto it = line.find(field);
  if (it == line.end()) return byDefault;
  if (it->is_null()) return std::nullopt;
  if (!it->is_string()) throw ScenarioError("field \"" + field + "\" must be a string, or null for none");
  return it->get<std::string>();
}

// The assets of an ad served by the load: the line's, or the defaults (every text, an icon, no video).
NativeAd::Assets assets(std::uint64_t loadId, const json& line) {
  const std::string n = std::to_string(loadId);
  NativeAd::Assets a;
  a.headline = textAsset(line, "headline", "Headline of ad " + n);
  a.body = textAsset(line, "body", "The body text of ad " + n);
  a.advertiser = textAsset(line, "advertiser", "Advertiser " + n);
  a.callToAction = textAsset(line, "callToAction", "Open");
  if (optionalBool(line, "icon").value_or(true))
    a.icon = std::make_shared<NativeAdImage>(NativeAdImage{std::make_shared<UIImage>("icon of ad " + n, CGSize{64, 64})});
  auto media = std::make_shared<MediaContent>();
  media->hasVideoContent = optionalBool(line, "video").value_or(false);
  a.mediaContent = media;
  a.responseInfo = responseInfoFields(loadId, line);
  return a;
}

const std::string kLoadFields = "load (integer, optional: the load's id, as the ad it serves will have), adUnitId (string, optional)";
const std::string kAdFields = "ad (integer, optional: the ad's id, as its screen lines name it), adUnitId (string, optional)";

void addEvent(ActionTable& table, const std::string& name, const std::string& help, bool (*verb)(std::uint64_t)) {
  table.add(DeviceAction{name, kAdFields, help, [verb](Device&, const json& line) { verb(servedAd(line).id); }});
}

}  // namespace

void addNativeActions(ActionTable& table) {
  table.add(DeviceAction{
      "native.loadSucceeds",
      kLoadFields + ", headline, body, advertiser, callToAction (each a string, or null for none; optional, default a text naming the ad), "
                    "icon (boolean, optional, default true), video (boolean, optional, default false), " + kResponseInfoFields,
      "the oldest native load in flight delivers an ad with those assets",
      [](Device&, const json& line) {
        const auto load = pendingLoad(line);
        NativeAdsControl::deliverAd(load.id, assets(load.id, line));
      }});
  table.add(DeviceAction{"native.loadFails", kLoadFields + ", code (integer, optional, default 3), message (string)",
                         "the oldest native load in flight fails with that error",
                         [](Device&, const json& line) {
                           const auto code = optionalInteger(line, "code").value_or(3);
                           const auto message = requiredString(line, "message");
                           NativeAdsControl::failLoad(pendingLoad(line).id, static_cast<long>(code), message);
                         }});
  addEvent(table, "native.click", "the user taps the newest native ad: its delegate hears of the click", &NativeAdsControl::recordClick);
  addEvent(table, "native.impression", "the newest native ad records an impression", &NativeAdsControl::recordImpression);
  addEvent(table, "native.openScreen", "the newest native ad will present a screen over the app (the user tapped it)", &NativeAdsControl::presentScreen);
  addEvent(table, "native.closeScreen", "the user closes the screen the newest native ad presented", &NativeAdsControl::dismissScreen);
  table.add(DeviceAction{"native.paid", kAdFields + ", " + kPaidFields, "the newest native ad reports what it earned",
                         [](Device&, const json& line) {
                           const auto value = paidValue(line);
                           NativeAdsControl::reportPaidValue(servedAd(line).id, value);
                         }});
  table.add(DeviceAction{"native.describe", kAdFields,
                         "a \"view\" line describes the newest native ad's view as it is drawn: its frame, background, corners and border, "
                         "and each asset view's frame, text, font, colours and whether it is hidden",
                         [](Device&, const json& line) {
                           const auto ad = servedAd(line);
                           const auto views = NativeAdsControl::assetViews(ad.id);
                           if (!views) throw ScenarioError("native ad " + std::to_string(ad.id) + " has no view");
                           PlatformContext::current().recorder().record("view", json{{"view", describeNativeAdView(ad, *views)}});
                         }});
  table.addAutopilot(DeviceAutopilot{"native",
                                     "a native load delivers an ad 1 second after it starts, with every text asset, an icon and no video",
                                     [](Device& device) {
                                       NativeAdsControl::setObserver([&device](const PendingNativeAdLoad& load) {
                                         device.scheduleAutopilot("native", seconds(1),
                                                                  [id = load.id] { NativeAdsControl::deliverAd(id, assets(id, json::object())); });
                                       });
                                     }});
}
