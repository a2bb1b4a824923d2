// Device actions of the advertising SDK (ads.*) and of tracking authorisation (tracking.*), and
// their autopilots.
#include <algorithm>

#include "platform/ads/AdsControl.h"
#include "platform/ads/BannerControl.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/tracking/TrackingControl.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"
#include "sim/actions/AdFields.h"

namespace {

const std::string kAdUnitField =
    "adUnitId (string, optional: picks the ad unit), format (string, optional: picks the ad kind, \"interstitial\", \"rewarded\", "
    "\"rewardedInterstitial\" or \"appOpen\")";

// The reward the ads autopilot and ads.earnReward give by default.
const std::string kDefaultRewardType = "coins";
// Kept as text because it is both parsed as a decimal and joined into the help texts below, so
// those follow a change made here.
const std::string kDefaultRewardAmount = "10";

// What a line's adUnitId and format fields pick; both optional.
struct AdPick {
  std::optional<std::string> adUnitId;
  std::optional<std::string> format;

  // Checking the format while the pick is built makes a misspelt one an error of its own, instead
  // of a pick that matches nothing and is reported as "no ad".
  explicit AdPick(const json& line) : adUnitId(optionalString(line, "adUnitId")), format(optionalString(line, "format")) {
    if (format && *format != "interstitial" && *format != "rewarded" && *format != "rewardedInterstitial" && *format != "appOpen")
      throw ScenarioError("field \"format\" must be \"interstitial\", \"rewarded\", \"rewardedInterstitial\" or \"appOpen\"");
  }
  // A field left out matches everything, and two given fields must both hold. With ads A
  // (interstitial) and B (rewarded), a line with only format "rewarded" picks B, and one with
  // adUnitId "A" and format "rewarded" picks neither.
  bool matches(const std::string& ofAdUnitId, const std::string& ofFormat) const {
    return (!adUnitId || ofAdUnitId == *adUnitId) && (!format || ofFormat == *format);
  }
  // "no ad on screen" with what was asked for: " for ad unit \"A\"", " of format \"rewarded\"".
  ScenarioError none(const std::string& what) const {
    // The error is returned, not thrown, so that callers write "throw pick.none(...)" and the
    // compiler sees that their function ends there.
    std::string message = what;
    if (adUnitId) message += " for ad unit \"" + *adUnitId + "\"";
    if (format) message += " of format \"" + *format + "\"";
    return ScenarioError(message);
  }
};

// The oldest load in flight that the line picks.
PendingAdLoad pendingLoad(const json& line) {
  // Built before the list is searched, so a bad format is reported even when no load is in flight.
  const AdPick pick(line);
  // The first match wins, so "oldest" rests on the list being in order of age.
  for (const auto& load : AdsControl::pendingLoads())
    if (pick.matches(load.adUnitId, load.format)) return load;
  throw pick.none("no ad load in flight");
}

// The oldest ad asked to present that is (onScreen) or is not yet (!onScreen) on screen.
AdPresentation presentation(const json& line, bool onScreen) {
  // One search serves both states: ads.present and ads.failToPresent ask for ads not yet on
  // screen, ads.dismiss and ads.click for those on it. A line that dismisses an ad before it has
  // come on screen therefore ends in "no ad on screen".
  const AdPick pick(line);
  for (const auto& p : AdsControl::presentations())
    if (p.onScreen == onScreen && pick.matches(p.adUnitId, p.format)) return p;
  throw pick.none(onScreen ? "no ad on screen" : "no ad waiting to present");
}

// The ad that reports a paid value: the one on screen, else the newest loaded one; with
// "dismissed" true, the newest one the user closed that the app still holds.
std::uint64_t paidAd(const json& line) {
  const AdPick pick(line);
  const bool dismissed = optionalBool(line, "dismissed").value_or(false);
  const auto ads = AdsControl::loadedAds();
  if (dismissed) {
    for (auto it = ads.rbegin(); it != ads.rend(); ++it)
      if (it->dismissed && pick.matches(it->adUnitId, it->format)) return it->id;
    throw pick.none("no closed ad that the app still holds");
  }
  for (const auto& p : AdsControl::presentations())
    if (p.onScreen && pick.matches(p.adUnitId, p.format)) return p.adId;
  for (auto it = ads.rbegin(); it != ads.rend(); ++it)
    if (pick.matches(it->adUnitId, it->format)) return it->id;
  throw pick.none("no loaded ad");
}

// The rewarded ad whose reward the user earns, among those whose reward is pending: the oldest on
// screen, else the one closed last.
std::uint64_t rewardedAd(const json& line) {
  const AdPick pick(line);
  // Both passes read this one list, so they judge the same state.
  const auto pending = AdsControl::rewardsPending();
  for (const auto& p : pending)
    if (p.onScreen && pick.matches(p.adUnitId, p.format)) return p.adId;
  // No test of onScreen is needed here: a matching ad on screen would have been returned by the
  // first loop, so whatever matches now has left the screen. Walking backwards takes the last
  // entry first.
  for (auto it = pending.rbegin(); it != pending.rend(); ++it)
    if (pick.matches(it->adUnitId, it->format)) return it->adId;
  throw pick.none("no rewarded ad with its reward pending");
}

// Read as a signed integer and checked before the cast, since -1 would otherwise turn into the
// largest 64-bit value. There is no upper limit: 7 passes, which lets a scenario try a status the
// app does not know.
std::uint64_t statusField(const json& line) {
  const auto status = requiredInteger(line, "status");
  if (status < 0) throw ScenarioError("field \"status\" must not be negative");
  return static_cast<std::uint64_t>(status);
}

// The banner an action acts on: the newest one loading or loaded, of the ad unit if one is named.
std::uint64_t banner(const json& line) {
  // The search runs from the back of the list. With banners 1 (unit A), 2 (unit B) and 3 (unit A),
  // a line without adUnitId picks 3, and one that names B picks 2.
  const auto adUnitId = optionalString(line, "adUnitId");
  const auto banners = BannerControl::banners();
  for (auto it = banners.rbegin(); it != banners.rend(); ++it)
    if (!adUnitId || it->adUnitId == *adUnitId) return it->id;
  throw ScenarioError(adUnitId ? "no banner for ad unit \"" + *adUnitId + "\"" : std::string("no banner"));
}

// Names no format field, unlike the full-screen ads' text, because banner() looks at the ad unit
// alone.
const std::string kBannerField = "adUnitId (string, optional: picks the banner)";

void addBannerActions(ActionTable& table) {
  table.add(DeviceAction{"banner.receiveAd", kBannerField + ", " + kResponseInfoFields,
                         "an ad arrives in the newest banner: its first ad, or a refresh",
                         [](Device&, const json& line) {
                           const auto id = banner(line);
                           BannerControl::receiveAd(id, responseInfoFields(id, line));
                         }});
  table.add(DeviceAction{"banner.failToLoad", kBannerField + ", code (integer, optional, default 3), message (string)",
                         "the newest banner's load or refresh fails with that error",
                         [](Device&, const json& line) {
                           const auto code = optionalInteger(line, "code").value_or(3);
                           const auto message = requiredString(line, "message");
                           BannerControl::failToReceiveAd(banner(line), static_cast<long>(code), message);
                         }});
  table.add(DeviceAction{"banner.impression", kBannerField, "the newest banner records an impression",
                         [](Device&, const json& line) { BannerControl::recordImpression(banner(line)); }});
  table.add(DeviceAction{"banner.openScreen", kBannerField, "the user taps the newest banner: it presents a screen over the app",
                         [](Device&, const json& line) { BannerControl::presentScreen(banner(line)); }});
  table.add(DeviceAction{"banner.closeScreen", kBannerField, "the user closes the screen the banner presented",
                         [](Device&, const json& line) { BannerControl::dismissScreen(banner(line)); }});
  table.add(DeviceAction{"banner.paid",
                         kBannerField + ", value (decimal string or number), currency (string), precision (integer 0 to 3, optional, default 3)",
                         "the newest banner reports what it earned",
                         [](Device&, const json& line) {
                           const auto value = paidValue(line);
                           BannerControl::reportPaidValue(banner(line), value);
                         }});
  table.addAutopilot(DeviceAutopilot{"banner", "a banner that starts loading receives its first ad 1 second later (banner.receiveAd refreshes it)",
                                     [](Device& device) {
                                       BannerControl::setObserver([&device](std::uint64_t id) {
                                         device.scheduleAutopilot("banner", seconds(1),
                                                                  [id] { BannerControl::receiveAd(id, responseInfo(id, std::nullopt, std::nullopt)); });
                                       });
                                     }});
}

}  // namespace

void addAdsActions(ActionTable& table) {
  addBannerActions(table);
  table.add(DeviceAction{
      "ads.loadSucceeds",
      kAdUnitField + ", " + kResponseInfoFields,
      "the oldest ad load in flight delivers an ad",
      [](Device&, const json& line) {
        const auto load = pendingLoad(line);
        AdsControl::loadSucceeds(load.id, responseInfoFields(load.id, line));
      }});
  table.add(DeviceAction{"ads.loadFails", kAdUnitField + ", code (integer), message (string)",
                         "the oldest ad load in flight fails with that error",
                         [](Device&, const json& line) {
                           const auto code = requiredInteger(line, "code");
                           const auto message = requiredString(line, "message");
                           AdsControl::loadFails(pendingLoad(line).id, static_cast<long>(code), message);
                         }});
  table.add(DeviceAction{"ads.loadEndsEmpty", kAdUnitField, "the oldest ad load in flight ends with neither an ad nor an error",
                         [](Device&, const json& line) { AdsControl::loadEndsEmpty(pendingLoad(line).id); }});
  table.add(DeviceAction{"ads.present", kAdUnitField, "the oldest ad waiting to present comes on screen (a screen line)",
                         [](Device&, const json& line) { AdsControl::presentAd(presentation(line, false).adId); }});
  table.add(DeviceAction{"ads.dismiss", kAdUnitField, "the user closes the oldest ad on screen",
                         [](Device&, const json& line) { AdsControl::dismissAd(presentation(line, true).adId); }});
  table.add(DeviceAction{"ads.failToPresent", kAdUnitField + ", code (integer, optional, default 1), message (string)",
                         "the oldest ad waiting to present fails to come on screen with that error",
                         [](Device&, const json& line) {
                           const auto code = optionalInteger(line, "code").value_or(1);
                           const auto message = requiredString(line, "message");
                           AdsControl::failToPresentAd(presentation(line, false).adId, static_cast<long>(code), message);
                         }});
  table.add(DeviceAction{
      "ads.paid",
      kAdUnitField + ", value (decimal string or number), currency (string), precision (integer 0 to 3, optional, default 3: precise), "
                     "dismissed (boolean, optional: true picks the newest ad the user closed that the app still holds)",
      "the ad on screen (else the newest loaded ad) reports what it earned, from an ad network thread",
      [](Device&, const json& line) {
        const auto value = paidValue(line);
        const auto adId = paidAd(line);
        DispatchQueue::global().async([adId, value] { AdsControl::reportPaidValue(adId, value); });
      }});
  table.add(DeviceAction{"ads.click", kAdUnitField, "the user taps the oldest ad on screen",
                         [](Device&, const json& line) { AdsControl::clickAd(presentation(line, true).adId); }});
  table.add(DeviceAction{
      "ads.earnReward",
      kAdUnitField + ", type (string, optional, default \"" + kDefaultRewardType + "\"), amount (decimal string or number, optional, default " +
          kDefaultRewardAmount + ")",
      "the user earns the reward of a rewarded ad whose reward is pending: the oldest on screen, else the newest presented (a rewarded ad "
      "closed before its reward keeps it pending until another ad of its format closes)",
      [](Device&, const json& line) {
        const auto type = optionalString(line, "type").value_or(kDefaultRewardType);
        const auto amount = decimalField(line, "amount", kDefaultRewardAmount);
        AdsControl::earnReward(rewardedAd(line), AdReward{type, amount});
      }});
  table.add(DeviceAction{"tracking.setStatus", "status (integer: 0 not determined, 1 restricted, 2 denied, 3 authorized, or any other)",
                         "sets the tracking-authorisation status, as the user's settings would",
                         [](Device&, const json& line) { TrackingControl::setStatus(statusField(line)); }});
  table.add(DeviceAction{"tracking.answer", "status (integer, as for tracking.setStatus)",
                         "the user answers the tracking prompt on screen with that status",
                         [](Device&, const json& line) {
                           const auto status = statusField(line);
                           if (!TrackingControl::answer(status)) throw ScenarioError("no tracking prompt on screen");
                         }});

  table.addAutopilot(DeviceAutopilot{
      "ads",
      "an ad load delivers an ad 1 second after it starts; an ad asked to present comes on screen at once (ads.dismiss closes it); a "
      "rewarded ad still on screen 5 seconds later earns its reward (" + kDefaultRewardAmount + " " + kDefaultRewardType + ")",
      [](Device& device) {
        AdsControl::setObservers(
            [&device](const PendingAdLoad& load) {
              device.scheduleAutopilot("ads", seconds(1), [id = load.id] { AdsControl::loadSucceeds(id, responseInfo(id, std::nullopt, std::nullopt)); });
            },
            [&device](const AdPresentation& p) {
              device.scheduleAutopilot("ads", Duration::zero(), [id = p.adId] { AdsControl::presentAd(id); });
              if (p.format != "rewarded" && p.format != "rewardedInterstitial") return;
              // The user watches to the end unless the scenario closes the ad first.
              device.scheduleAutopilot("ads", seconds(5), [id = p.adId] {
                for (const auto& shown : AdsControl::presentations())
                  if (shown.adId == id && shown.onScreen)
                    AdsControl::earnReward(id, AdReward{kDefaultRewardType, NSDecimalNumber::decimalNumberWithString(kDefaultRewardAmount)});
              });
            });
      }});
  table.addAutopilot(DeviceAutopilot{"tracking", "the user answers the tracking prompt with 3 (authorized) 1 second after it comes up",
                                     [](Device& device) {
                                       TrackingControl::setOnPrompt([&device] {
                                         device.scheduleAutopilot("tracking", seconds(1), [] { TrackingControl::answer(3); });
                                       });
                                     }});
}
