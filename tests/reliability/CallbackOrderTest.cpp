// Every order of platform callbacks: for each ad format (native ads included) and the consent forms, every sequence of up
// to four callbacks the control faces can fire, mixed with up to two more page calls and, at any
// point, the runtime releasing the ads plugin. Each sequence runs on a fresh device with every
// autopilot off; after every step the test checks what the plugin promises:
// - a call is answered at its own step, or later only by a callback that answers that kind of call
//   (a load completion answers a prepare, a reward a rewarded show, ...); such a callback answers
//   exactly one call; calls promised an answer at once get it at once;
// - while the plugin lives, the page's media are suspended exactly while an interstitial, rewarded
//   or rewarded-interstitial ad is on screen;
// - no more ads on screen than the plugin's state can hold (one per full-screen executor, one per
//   app-open ad unit, one banner, and that one the newest while the plugin lives) and no consent
//   form on screen without a call waiting for it;
// and, once the device is torn down, that the transcript is sound (no call answered twice, every
// line JSON, the end line last).
//
// A step that the device refuses (an action with nothing to act on) ends the sequence there: its
// longer forms would repeat shorter ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/AdsControl.h"
#include "platform/ads/BannerControl.h"
#include "platform/ads/NativeAdsControl.h"
#include "platform/consent/ConsentControl.h"
#include "tests/reliability/AppSession.h"
#include "tests/reliability/TranscriptFaults.h"

namespace {

struct Step {
  enum class Kind { PageCall, Callback, Release };
  std::string label;  // what the checks call it: "prepare", "show", "ads.present", ...
  Kind kind = Kind::Callback;
  json line;  // the scenario line (callbacks: or an array of lines); the id of a page call is added per run
  // Page calls: answered at their own step always (true), or maybe later by these callbacks.
  bool answeredAtOnce = false;
  std::set<std::string> answeredLaterBy;
  // Callbacks: they answer exactly one waiting call of one of these labels.
  std::set<std::string> answersOneOf;
  // Callbacks: whether the control face has something to act on now (a load in flight, an ad on
  // screen, ...); a step the device then refuses is a fault of this table.
  std::function<bool()> applicable;
  // Set-up that only a plan's prefix plays.
  bool prefixOnly = false;
};

// One starting point of a format: what is played before every sequence, and its name.
struct Plan {
  std::string name;
  std::vector<std::string> prefix;     // labels of the format's steps, played in order
  std::set<std::string> pageCalls{};   // the page calls a sequence may make; empty: any
};

struct FormatCase {
  std::string name;
  std::vector<Step> steps;  // what the prefix and a sequence are made of
  std::vector<Plan> plans;
  const Step& step(const std::string& label) const {
    for (const auto& s : steps)
      if (s.label == label) return s;
    throw std::logic_error("no step " + label);
  }
};

// A sequence holds up to this many steps after its plan's prefix, of which at most one page call
// and at most one release.
constexpr int kMaxSteps = 4;

Step pageCall(std::string label, const std::string& method, json options, bool atOnce, std::set<std::string> laterBy = {}) {
  return Step{std::move(label), Step::Kind::PageCall, json{{"call", "AdMob." + method}, {"options", std::move(options)}}, atOnce,
              std::move(laterBy), {}, {}};
}

Step callback(const std::string& action, json fields, std::function<bool()> applicable, std::set<std::string> answers = {}) {
  fields["device"] = action;
  return Step{action, Step::Kind::Callback, std::move(fields), false, {}, std::move(answers), std::move(applicable)};
}

Step setUp(std::string label, json line) { return Step{std::move(label), Step::Kind::Callback, std::move(line), false, {}, {}, {}, true}; }

Step prefixOnly(Step step) {
  step.prefixOnly = true;
  return step;
}

const Step kRelease{"release", Step::Kind::Release, json(), false, {}, {}, {}};
const Step kAutopilotOff = setUp("autopilotOff", json{{"device", "device.autopilot"}, {"area", "all"}, {"on", false}});

// What the control faces have to act on, for one ad format.
bool loadInFlight(const std::string& format) {
  for (const auto& load : AdsControl::pendingLoads())
    if (load.format == format) return true;
  return false;
}
bool presenting(const std::string& format, bool onScreen) {
  for (const auto& p : AdsControl::presentations())
    if (p.format == format && p.onScreen == onScreen) return true;
  return false;
}
bool rewardPending(const std::string& format) {
  for (const auto& p : AdsControl::rewardsPending())
    if (p.format == format) return true;
  return false;
}
bool adLoaded(const std::string& format) {
  for (const auto& ad : AdsControl::loadedAds())
    if (ad.format == format) return true;
  return presenting(format, true);
}

// A full-screen format: its script methods, its name in the control face, and what answers its show.
struct FullScreen {
  std::string format;
  std::string prepare;
  std::string show;
  bool rewarded = false;
  bool appOpen = false;
};

FormatCase fullScreenCase(const FullScreen& f) {
  const std::string fmt = f.format;
  const json unit = {{"adId", "u1"}};
  auto with = [&](json fields) {
    fields["format"] = fmt;
    return fields;
  };
  std::set<std::string> showAnsweredBy;
  if (f.rewarded) showAnsweredBy = {"ads.earnReward"};
  if (f.appOpen) showAnsweredBy = {"ads.dismiss", "ads.failToPresent"};
  const std::set<std::string> endsShow = f.appOpen ? std::set<std::string>{"show"} : std::set<std::string>{};

  FormatCase c{fmt, {}, {}};
  c.steps = {
      kAutopilotOff,
      prefixOnly(pageCall("initialize", "initialize", json::object(), true)),
      pageCall("prepare", f.prepare, unit, false, {"ads.loadSucceeds", "ads.loadFails"}),
      // An interstitial's show is answered once presenting is asked for; a rewarded one's by its
      // reward; an app-open one's when the ad leaves the screen.
      pageCall("show", f.show, json::object(), !f.rewarded && !f.appOpen, showAnsweredBy),
      callback("ads.loadSucceeds", with({}), [fmt] { return loadInFlight(fmt); }, {"prepare"}),
      callback("ads.loadFails", with({{"code", 3}, {"message", "No fill"}}), [fmt] { return loadInFlight(fmt); }, {"prepare"}),
      callback("ads.present", with({}), [fmt] { return presenting(fmt, false); }),
      callback("ads.failToPresent", with({{"message", "Presentation failed"}}), [fmt] { return presenting(fmt, false); }, endsShow),
      callback("ads.dismiss", with({}), [fmt] { return presenting(fmt, true); }, endsShow),
      callback("ads.click", with({}), [fmt] { return presenting(fmt, true); }),
      callback("ads.paid", with({{"value", "0.0015"}, {"currency", "EUR"}}), [fmt] { return adLoaded(fmt); }),
      kRelease,
  };
  if (f.rewarded) c.steps.push_back(callback("ads.earnReward", with({}), [fmt] { return rewardPending(fmt); }, {"show"}));
  c.plans = {{"loading", {"autopilotOff", "initialize", "prepare"}},
             {"asked", {"autopilotOff", "initialize", "prepare", "ads.loadSucceeds", "show"}},
             {"onScreen", {"autopilotOff", "initialize", "prepare", "ads.loadSucceeds", "show", "ads.present"}}};
  return c;
}

FormatCase bannerCase() {
  // The newest banner's callbacks reach the app only while it is the executor's delegate: once a
  // failure or a removal cleared that, longer sequences would repeat shorter ones.
  auto heard = [] {
    const auto banners = BannerControl::banners();
    return !banners.empty() && banners.back().hasDelegate;
  };
  FormatCase c{"banner", {}, {}};
  c.steps = {
      kAutopilotOff,
      prefixOnly(pageCall("initialize", "initialize", json::object(), true)),
      pageCall("showBanner", "showBanner", json{{"adId", "b1"}}, true),
      pageCall("showBannerTop", "showBanner", json{{"adId", "b2"}, {"position", "TOP_CENTER"}}, true),
      pageCall("hideBanner", "hideBanner", json::object(), true),
      pageCall("resumeBanner", "resumeBanner", json::object(), true),
      pageCall("removeBanner", "removeBanner", json::object(), true),
      callback("banner.receiveAd", json::object(), heard),
      callback("banner.failToLoad", json{{"message", "No fill"}}, heard),
      // An impression comes with the value it earned, and the user's tap opens a screen that the
      // user closes before anything else happens: each one step of two lines, which keeps the
      // number of sequences within what the sanitizer presets run in seconds.
      Step{"banner.impression+paid", Step::Kind::Callback,
           json::array({{{"device", "banner.impression"}}, {{"device", "banner.paid"}, {"value", "0.0015"}, {"currency", "EUR"}}}), false, {},
           {}, heard},
      Step{"banner.openScreen+closeScreen", Step::Kind::Callback,
           json::array({{{"device", "banner.openScreen"}}, {{"device", "banner.closeScreen"}}}), false, {}, {}, heard},
      kRelease,
  };
  c.plans = {{"loading", {"autopilotOff", "initialize", "showBanner"}, {"showBannerTop", "removeBanner"}},
             {"onScreen", {"autopilotOff", "initialize", "showBanner", "banner.receiveAd"}, {"hideBanner", "removeBanner"}},
             {"hidden", {"autopilotOff", "initialize", "showBanner", "banner.receiveAd", "hideBanner"}, {"resumeBanner", "showBannerTop"}}};
  return c;
}

FormatCase consentCase() {
  const std::set<std::string> formEnds = {"consent.dismissForm", "consent.failForm"};
  const std::set<std::string> forms = {"showConsentForm", "showPrivacyOptionsForm"};
  auto updateWaiting = [] { return !ConsentControl::pendingUpdates().empty(); };
  auto formOnScreen = [] { return !ConsentControl::forms().empty(); };
  FormatCase c{"consent", {}, {}};
  c.steps = {
      kAutopilotOff,
      setUp("required", json{{"device", "consent.setStatus"}, {"consentStatus", 1}, {"formStatus", 1}, {"privacyOptionsRequirementStatus", 1}}),
      pageCall("requestConsentInfo", "requestConsentInfo", json::object(), false, {"consent.updateSucceeds", "consent.updateFails"}),
      // A form the consent information does not call for ends at once.
      pageCall("showConsentForm", "showConsentForm", json::object(), false, formEnds),
      pageCall("showPrivacyOptionsForm", "showPrivacyOptionsForm", json::object(), false, formEnds),
      pageCall("resetConsentInfo", "resetConsentInfo", json::object(), true),
      callback("consent.updateSucceeds", json::object(), updateWaiting, {"requestConsentInfo"}),
      callback("consent.updateFails", json{{"message", "Offline"}}, updateWaiting, {"requestConsentInfo"}),
      callback("consent.dismissForm", json::object(), formOnScreen, forms),
      callback("consent.failForm", json{{"message", "Form failed"}}, formOnScreen, forms),
      kRelease,
  };
  c.plans = {{"updating", {"autopilotOff", "required", "requestConsentInfo"}},
             {"consentForm", {"autopilotOff", "required", "requestConsentInfo", "consent.updateSucceeds", "showConsentForm"}},
             {"privacyForm", {"autopilotOff", "required", "requestConsentInfo", "consent.updateSucceeds", "showPrivacyOptionsForm"}}};
  return c;
}

FormatCase nativeCase() {
  auto loading = [] { return !NativeAdsControl::pendingLoads().empty(); };
  auto served = [] { return !NativeAdsControl::servedAds().empty(); };
  const json feed = {{"feedId", "F"}, {"sessionId", "s"}};
  auto with = [&](json more) {
    json options = feed;
    for (auto& [key, value] : more.items()) options[key] = value;
    return options;
  };
  const json box = {{"x", 0}, {"y", 100}, {"width", 390}, {"height", 400}};
  const json ad = {{"x", 0}, {"y", 0}, {"width", 390}, {"height", 320}};
  const json placements = json::array({{{"visible", true}, {"feedId", "F"}, {"slotKey", "a"}, {"generation", 0}, {"rect", ad}, {"clipRect", ad}}});
  // A load waits for its outcome, or for whatever empties its slot or its feed.
  const std::set<std::string> loadEnds = {"native.loadSucceeds", "native.videoAd", "native.loadFails", "load", "loadSmall",
                                          "removeAd", "destroyFeed", "restartFeed", "release"};
  const std::set<std::string> loads = {"load", "loadSmall"};
  FormatCase c{"native", {}, {}};
  c.steps = {
      kAutopilotOff,
      prefixOnly(pageCall("initialize", "initialize", json::object(), true)),
      setUp("container", json{{"device", "page.addScrollContainer"}, {"name", "list"}, {"frame", box}, {"contentSize", {{"width", 390}, {"height", 2000}}}}),
      prefixOnly(pageCall("startFeed", "startNativeAdFeed", feed, true)),
      pageCall("load", "loadNativeAd", with({{"slotKey", "a"}, {"isTesting", true}}), false, loadEnds),
      pageCall("loadSmall", "loadNativeAd", with({{"slotKey", "a"}, {"isTesting", true}, {"template", "small"}}), false, loadEnds),
      pageCall("place", "updateNativeAdPlacements", with({{"sequence", 0}, {"placements", placements}}), true),
      pageCall("placeTracked", "updateNativeAdPlacements",
               with({{"sequence", 1},
                     {"placements", placements},
                     {"scrollContainer", {{"rect", box}, {"clipRect", box}, {"contentWidth", 390}, {"contentHeight", 2000}}}}),
               true),
      pageCall("removeAd", "removeNativeAd", with({{"slotKey", "a"}}), true),
      pageCall("destroyFeed", "destroyNativeAdFeed", feed, true),
      pageCall("restartFeed", "startNativeAdFeed", json{{"feedId", "F"}, {"sessionId", "s2"}}, true),
      callback("native.loadSucceeds", json::object(), loading, loads),
      Step{"native.videoAd", Step::Kind::Callback, json{{"device", "native.loadSucceeds"}, {"video", true}}, false, {}, loads, loading},
      callback("native.loadFails", json{{"message", "No fill"}}, loading, loads),
      Step{"native.impression+paid", Step::Kind::Callback,
           json::array({{{"device", "native.impression"}}, {{"device", "native.paid"}, {"value", "0.0015"}, {"currency", "EUR"}}}), false, {}, {},
           served},
      Step{"native.click+screen", Step::Kind::Callback,
           json::array({{{"device", "native.click"}}, {{"device", "native.openScreen"}}, {{"device", "native.closeScreen"}}}), false, {}, {},
           served},
      callback("page.scroll", json{{"name", "list"}, {"y", 150}, {"steps", 3}}, [] { return true; }),
      kRelease,
  };
  c.plans = {{"loading", {"autopilotOff", "initialize", "container", "startFeed", "load"}},
             {"loaded", {"autopilotOff", "initialize", "container", "startFeed", "load", "native.loadSucceeds"}},
             {"tracked", {"autopilotOff", "initialize", "container", "startFeed", "load", "native.loadSucceeds", "placeTracked"}}};
  return c;
}

const std::set<std::string> kMediaSuspendingFormats = {"interstitial", "rewarded", "rewardedInterstitial"};

// One sequence on a fresh device: the plan's prefix, the steps given, then, while the limits allow,
// the first step that can happen. Failures name the sequence. What could have happened instead at
// each step after the given ones is kept, for the caller to explore.
class SequenceRun {
 public:
  SequenceRun(const FormatCase& format, const Plan& plan, std::vector<const Step*> given) : format_(format), plan_(plan), played_(std::move(given)) {
    for (const auto& label : plan.prefix) play(format.step(label), false);
    const std::size_t givenCount = played_.size();
    for (std::size_t i = 0; i < givenCount; ++i) play(*played_[i], true);
    for (;;) {
      auto next = candidates();
      if (next.empty()) break;
      played_.push_back(next.front());
      alternatives_.push_back({next.begin() + 1, next.end()});
      play(*next.front(), true);
    }
    session_.tearDown();
    for (const auto& fault : transcriptFaults(session_.lines())) fail("after tear-down: " + fault);
  }
  const std::vector<const Step*>& played() const { return played_; }
  // For each step played after the given ones, the other steps that could have been played there.
  const std::vector<std::vector<const Step*>>& alternatives() const { return alternatives_; }

 private:
  std::vector<const Step*> candidates() const {
    if (stepNumber_ >= kMaxSteps) return {};
    std::vector<const Step*> out;
    for (const auto& step : format_.steps) {
      if (step.prefixOnly) continue;
      if (step.kind == Step::Kind::PageCall && (pageCalls_ > 0 || (!plan_.pageCalls.empty() && !plan_.pageCalls.count(step.label))))
        continue;
      if (step.kind == Step::Kind::Release && released_) continue;
      if (step.applicable && !step.applicable()) continue;
      out.push_back(&step);
    }
    return out;
  }

  std::string name() const {
    std::string out;
    for (const Step* step : played_) out += ", " + step->label;
    return plan_.name + " [" + out.substr(std::min<std::size_t>(2, out.size())) + "]";
  }
  void fail(const std::string& what) { ADD_FAILURE() << format_.name << " " << name() << " step " << stepNumber_ << ": " << what; }

  void play(const Step& step, bool counted) {
    if (counted) {
      ++stepNumber_;
      pageCalls_ += step.kind == Step::Kind::PageCall;
    }
    const std::size_t before = session_.lines().size();
    std::string id;
    if (step.kind == Step::Kind::Release) {
      session_.releaseAdsPlugin();
      released_ = true;
    } else if (step.kind == Step::Kind::PageCall) {
      id = "c" + std::to_string(made_.size());
      made_[id] = &step;
      madeAfterRelease_[id] = released_;
      json line = step.line;
      line["id"] = id;
      session_.line(line);
    } else {
      for (const auto& line : step.line.is_array() ? step.line : json::array({step.line})) session_.line(line);
    }

    const auto& lines = session_.lines();
    std::vector<std::string> answers;
    for (std::size_t i = before; i < lines.size(); ++i) {
      const json line = json::parse(lines[i], nullptr, false);
      if (line.contains("error") && line["error"].contains("line")) fail("the device refused " + step.label + ": " + lines[i]);
      if (line.contains("answer")) answers.push_back(line["answer"].get<std::string>());
      if (line.contains("webMediaSuspended")) mediaSuspended_ = line["webMediaSuspended"].get<bool>();
    }
    checkAnswers(step, id, answers);
    checkScreen();
  }

  void checkAnswers(const Step& step, const std::string& id, const std::vector<std::string>& answers) {
    std::size_t answeredByCallback = 0;
    for (const auto& answered : answers) {
      unanswered_.erase(answered);
      if (answered == id) continue;
      const Step* maker = made_.count(answered) ? made_.at(answered) : nullptr;
      if (!maker) {
        fail("answer to a call never made: " + answered);
        continue;
      }
      if (!maker->answeredLaterBy.count(step.label)) {
        fail(maker->label + " (" + answered + ") answered by " + step.label);
        continue;
      }
      ++answeredByCallback;
    }
    if (!id.empty()) {
      const bool answeredNow = std::find(answers.begin(), answers.end(), id) != answers.end();
      // After the release the runtime itself rejects every call to the plugin at once.
      if ((step.answeredAtOnce || madeAfterRelease_.at(id)) && !answeredNow) fail(step.label + " (" + id + ") not answered at once");
      if (!answeredNow) unanswered_.insert(id);
    }
    if (!step.answersOneOf.empty() && answeredByCallback != 1)
      fail(step.label + " answered " + std::to_string(answeredByCallback) + " waiting calls, not one");
  }

  void checkScreen() {
    std::map<std::string, int> onScreenPerExecutor;
    bool mediaAdOnScreen = false;
    for (const auto& p : AdsControl::presentations()) {
      const std::string executor = p.format == "appOpen" ? "appOpen " + p.adUnitId : p.format;
      if (++onScreenPerExecutor[executor] > 1) fail("two ads asked to present for " + executor);
      mediaAdOnScreen = mediaAdOnScreen || (p.onScreen && kMediaSuspendingFormats.count(p.format));
    }
    if (!released_ && mediaSuspended_ != mediaAdOnScreen)
      fail(std::string("the page's media are ") + (mediaSuspended_ ? "suspended" : "playing") + " while " +
           (mediaAdOnScreen ? "a full-screen ad is" : "no full-screen ad is") + " on screen");

    const auto banners = BannerControl::banners();
    int inWindow = 0;
    for (std::size_t i = 0; i < banners.size(); ++i) {
      if (!banners[i].inWindow) continue;
      ++inWindow;
      if (!released_ && i + 1 != banners.size()) fail("a banner on screen that the plugin no longer holds");
    }
    if (inWindow > 1) fail(std::to_string(inWindow) + " banners on screen");

    std::size_t formCalls = 0;
    for (const auto& waiting : unanswered_) {
      const auto& label = made_.at(waiting)->label;
      formCalls += label == "showConsentForm" || label == "showPrivacyOptionsForm";
    }
    if (ConsentControl::forms().size() > formCalls)
      fail(std::to_string(ConsentControl::forms().size()) + " consent forms on screen for " + std::to_string(formCalls) + " waiting calls");

    // Every native ad view over the page draws an ad the feed holds; none stays once the plugin is gone.
    const auto bridge = session_.device().bridge();
    const auto webView = bridge ? bridge->webView() : nullptr;
    const auto overPage = webView ? webView->superview() : nullptr;
    std::size_t nativeViews = 0;
    if (overPage)
      for (const auto& clip : overPage->subviews())
        for (const auto& view : clip->subviews())
          if (auto adView = std::dynamic_pointer_cast<NativeAdView>(view)) {
            ++nativeViews;
            if (!adView->nativeAd()) fail("a native ad view over the page without its ad");
          }
    if (released_ && nativeViews > 0) fail(std::to_string(nativeViews) + " native ad views over the page after the plugin went");
    if (nativeViews > 3) fail(std::to_string(nativeViews) + " native ad views in a feed of three");
  }

  const FormatCase& format_;
  const Plan& plan_;
  std::vector<const Step*> played_;
  std::vector<std::vector<const Step*>> alternatives_;
  AppSession session_;
  std::map<std::string, const Step*> made_;  // call id -> the step that made it
  std::map<std::string, bool> madeAfterRelease_;
  std::set<std::string> unanswered_;
  bool released_ = false;
  bool mediaSuspended_ = false;
  int stepNumber_ = 0;
  int pageCalls_ = 0;
};

// A plan's sequences are split over a few test instances, its parts, so that none runs long under
// the sanitizers. They are dealt out in subtrees, one for each choice of the first kSplitDepth
// steps, in turn to the parts; every part also plays the few sequences that find those subtrees,
// and counts only the ones of its own subtrees.
constexpr std::size_t kParts = 4;
constexpr std::size_t kSplitDepth = 2;

struct CallbackOrderCase {
  FormatCase format;
  Plan plan;
  std::size_t part = 0;  // of kParts
};

void PrintTo(const CallbackOrderCase& c, std::ostream* os) {
  *os << c.format.name << " " << c.plan.name << " part " << c.part + 1 << " of " << kParts;
}

class CallbackOrderTest : public ::testing::TestWithParam<CallbackOrderCase> {
 protected:
  // Every maximal sequence that starts with `given` and lies in one of this part's subtrees, each
  // run once.
  void explore(const std::vector<const Step*>& given) {
    if (given.size() == kSplitDepth && !takeSubtree()) return;
    const SequenceRun run(GetParam().format, GetParam().plan, given);
    // A run given fewer steps chose the others itself: its own first steps make a subtree.
    const bool ours = given.size() >= kSplitDepth || takeSubtree();
    runs_ += ours;
    for (std::size_t i = 0; i < run.alternatives().size() && !::testing::Test::HasFailure(); ++i) {
      const std::size_t depth = given.size() + i;
      if (depth >= kSplitDepth && !ours) break;
      for (const Step* other : run.alternatives()[i]) {
        std::vector<const Step*> sequence(run.played().begin(), run.played().begin() + static_cast<long>(depth));
        sequence.push_back(other);
        explore(sequence);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  // Whether the next subtree, in the order every part finds them in, is this part's.
  bool takeSubtree() { return subtrees_++ % kParts == GetParam().part; }

  int runs_ = 0;
  std::size_t subtrees_ = 0;
};

TEST_P(CallbackOrderTest, EverySequenceKeepsThePromises) {
  explore({});
  RecordProperty("sequences", runs_);
}

std::vector<CallbackOrderCase> allCases() {
  std::vector<CallbackOrderCase> out;
  for (const auto& format : {fullScreenCase({"interstitial", "prepareInterstitial", "showInterstitial"}),
                             fullScreenCase({"rewarded", "prepareRewardVideoAd", "showRewardVideoAd", true}),
                             fullScreenCase({"rewardedInterstitial", "prepareRewardInterstitialAd", "showRewardInterstitialAd", true}),
                             fullScreenCase({"appOpen", "loadAppOpen", "showAppOpen", false, true}), bannerCase(), consentCase(),
                             nativeCase()})
    for (const auto& plan : format.plans)
      for (std::size_t part = 0; part < kParts; ++part) out.push_back({format, plan, part});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Formats, CallbackOrderTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<CallbackOrderCase>& info) {
                           return info.param.format.name + "_" + info.param.plan.name + "_part" + std::to_string(info.param.part + 1) + "of" +
                                  std::to_string(kParts);
                         });

}  // namespace
