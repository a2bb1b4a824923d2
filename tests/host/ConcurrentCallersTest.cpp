// Page calls made from many threads at once: the runtime may invoke plugin methods from more than
// one thread, and the system must give the same answers as when every call comes from one. Rounds
// of mixed calls of every method of both plugins, with every autopilot on, are played twice: once
// all on the runtime's calling thread, once spread over the pool of other calling threads and the
// main thread, each batch of a round made in a row so that its calls run at the same time. The
// thread sanitizer (the tsan preset runs this test like every other) checks the second run. The
// rounds are split over a few parts, each played on its own freshly booted app, so that no test
// instance runs long under the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "platform/PlatformContext.h"
#include "platform/runtime/RuntimeControl.h"
#include "sim/DeviceHost.h"
#include "sim/ScenarioRunner.h"

namespace {

struct Call {
  std::string name;  // "Plugin.method"
  json options = json::object();
};

// One round: batches of calls whose answers do not depend on their order within the batch, and
// between them the scenario lines that let the platform and the user play their part.
struct Step {
  std::vector<Call> batch;
  std::vector<std::string> lines;
};

const json kApple{{"nonce", "n-concurrent"}};
const json kGoogle{{"nonce", "n-concurrent"}, {"iosClientId", "123456789012-demo.apps.googleusercontent.com"}};

std::vector<Step> round(std::size_t n) {
  return {
      {{{"AdMob.initialize", {{"initializeForTesting", true}, {"testingDevices", {"device-" + std::to_string(n)}}, {"maxAdContentRating", "Teen"}}},
        {"AdMob.prepareInterstitial", {{"adId", "I"}}},
        {"AdMob.prepareRewardVideoAd", {{"adId", "R"}, {"ssv", {{"customData", "c"}, {"userId", "u"}}}}},
        {"AdMob.prepareRewardInterstitialAd", {{"adId", "RI"}}},
        {"AdMob.loadAppOpen", {{"adId", "A"}}},
        {"AdMob.showBanner", {{"adId", "B"}, {"position", n % 2 ? "TOP_CENTER" : "BOTTOM_CENTER"}}},
        {"AdMob.requestConsentInfo", {{"tagForUnderAgeOfConsent", n % 2 == 0}}},
        {"AdMob.trackingAuthorizationStatus"},
        {"AdMob.requestTrackingAuthorization"},
        {"AdMob.setApplicationMuted", {{"muted", n % 2 == 0}}},
        {"AdMob.setApplicationVolume", {{"volume", 0.25}}},
        {"AdMob.isAppOpenLoaded", {{"adId", "never loaded"}}},
        {"VostraneSignIn.apple", kApple},
        {"AdMob.startNativeAdFeed", {{"feedId", "F1"}, {"sessionId", "s"}}},
        {"AdMob.startNativeAdFeed", {{"feedId", "F2"}, {"sessionId", "s"}}}},
       {R"({"device": "consent.setStatus", "consentStatus": 1, "formStatus": 1})", R"({"wait": 1})"}},
      {{{"AdMob.showInterstitial"},
        {"AdMob.showRewardVideoAd"},
        {"AdMob.showRewardInterstitialAd"},
        {"AdMob.showAppOpen", {{"adId", "A"}}},
        {"AdMob.isAppOpenLoaded", {{"adId", "A"}}},
        {"AdMob.hideBanner"},
        {"AdMob.showConsentForm"},
        {"AdMob.showPrivacyOptionsForm"},
        {"VostraneSignIn.apple", json::object()},
        {"AdMob.loadNativeAd", {{"feedId", "F1"}, {"sessionId", "s"}, {"slotKey", "a"}, {"adId", "N"}}},
        {"AdMob.loadNativeAd", {{"feedId", "F1"}, {"sessionId", "s"}, {"slotKey", "b"}, {"isTesting", true}, {"template", "small"}}},
        {"AdMob.loadNativeAd", {{"feedId", "F2"}, {"sessionId", "s"}, {"slotKey", "a"}, {"adId", "N"}, {"npa", true}}}},
       // The rewarded ads earn their reward while on screen, the forms close, then the user closes
       // every ad.
       {R"({"device": "apple.complete", "identityToken": "token", "authorizationCode": "code"})", R"({"wait": 5})",
        R"({"device": "ads.dismiss"})", R"({"device": "ads.dismiss"})", R"({"device": "ads.dismiss"})", R"({"device": "ads.dismiss"})"}},
      {{{"AdMob.resumeBanner"},
        {"AdMob.resetConsentInfo"},
        {"AdMob.isAppOpenLoaded", {{"adId", "A"}}},
        {"VostraneSignIn.google", kGoogle},
        {"AdMob.updateNativeAdPlacements",
         {{"feedId", "F1"},
          {"sessionId", "s"},
          {"sequence", 0},
          {"placements", {{{"visible", true}, {"feedId", "F1"}, {"slotKey", "a"}, {"generation", 0},
                           {"rect", {{"x", 0}, {"y", 0}, {"width", 390}, {"height", 320}}},
                           {"clipRect", {{"x", 0}, {"y", 0}, {"width", 390}, {"height", 320}}}}}}}},
        {"AdMob.removeNativeAd", {{"feedId", "F2"}, {"sessionId", "s"}, {"slotKey", "a"}}}},
       {R"({"device": "web.cancel"})"}},
      {{{"AdMob.removeBanner"},
        {"AdMob.showAppOpen"},
        {"VostraneSignIn.google", json::object()},
        {"AdMob.destroyNativeAdFeed", {{"feedId", "F1"}, {"sessionId", "s"}}},
        {"AdMob.destroyNativeAdFeed", {{"feedId", "F2"}, {"sessionId", "s"}}}},
       {}},
  };
}

json answerLine(const std::optional<CallAnswer>& answer) {
  if (!answer) return "unanswered";
  if (answer->kind == CallAnswer::Kind::Resolved) return json{{"resolve", answer->data ? *answer->data : json(nullptr)}};
  json reject{{"message", answer->message}};
  if (answer->code) reject["code"] = *answer->code;
  return json{{"reject", reject}};
}

// Plays rounds `first` to `last` (not included) on a freshly booted app; each call goes to the
// thread `pick` gives for its number. Answers every call's answer by id.
template <class Pick>
std::map<std::string, json> play(std::size_t first, std::size_t last, Pick pick, std::size_t& calls) {
  PlatformContext context;
  const ActionTable actions = makeActionTable();
  Device device(context);
  DeviceHost::boot(device, actions, classNamed<UIApplicationDelegate, AppDelegate>("AppDelegate"));
  ScenarioRunner runner(device, actions);
  const auto bridge = device.bridge();

  // A banner shown before initialize is never answered: initialize once on its own first, so that
  // its order with the first round's calls does not matter.
  RuntimeControl::dispatch(bridge, "AdMob", "initialize", "initialize", json::object(), pick(0));
  context.mainRunLoop().runUntilIdle();
  std::vector<std::string> ids{"initialize"};
  for (std::size_t n = first; n < last; ++n) {
    const auto steps = round(n);
    for (std::size_t s = 0; s < steps.size(); ++s) {
      for (std::size_t k = 0; k < steps[s].batch.size(); ++k) {
        const Call& c = steps[s].batch[k];
        const auto dot = c.name.find('.');
        ids.push_back(std::to_string(n) + "." + std::to_string(s) + "." + std::to_string(k) + " " + c.name);
        RuntimeControl::dispatch(bridge, c.name.substr(0, dot), c.name.substr(dot + 1), ids.back(), c.options, pick(ids.size()));
      }
      context.mainRunLoop().runUntilIdle();
      for (const auto& line : steps[s].lines) runner.runLine(line);
    }
  }
  calls = ids.size();
  std::map<std::string, json> answers;
  for (const auto& id : ids) answers[id] = answerLine(RuntimeControl::callLog().answerOf(id));
  context.mainRunLoop().discardPending();
  return answers;
}

constexpr std::size_t kRounds = 10000 / 38 + 1;  // 38 calls a round: 10,032 calls in all
constexpr std::size_t kParts = 4;
constexpr std::size_t kRoundsPerPart = (kRounds + kParts - 1) / kParts;
static_assert(kRoundsPerPart % 2 == 0, "every part starts with an even round, as the first part does");

class ConcurrentCallers : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ConcurrentCallers, CallsFromManyThreadsAtOnceGetTheAnswersOfOneThread) {
  const std::size_t first = GetParam() * kRoundsPerPart;
  const std::size_t last = std::min(kRounds, first + kRoundsPerPart);
  std::size_t calls = 0;
  const auto oneThread = play(first, last, [](std::size_t) { return CallingThread::Runtime; }, calls);
  ASSERT_EQ(calls, 1 + 38 * (last - first));
  // Mostly the pool of other calling threads; every seventh call from the main thread.
  const auto manyThreads = play(first, last, [](std::size_t n) { return n % 7 == 0 ? CallingThread::Main : CallingThread::Other; }, calls);

  // The comparison means something only if the rounds play as meant: a look at some answers of
  // the part's second round.
  const std::map<std::string, json> expected{
      {"0.0 AdMob.initialize", {{"resolve", json::object()}}},
      {"0.4 AdMob.loadAppOpen", {{"resolve", {{"adUnitId", "A"}}}}},
      {"0.12 VostraneSignIn.apple", {{"resolve", {{"idToken", "token"}, {"authorizationCode", "code"}}}}},
      {"1.1 AdMob.showRewardVideoAd", {{"resolve", {{"type", "coins"}, {"amount", 10}}}}},
      {"1.2 AdMob.showRewardInterstitialAd", {{"resolve", {{"type", "coins"}, {"amount", 10}}}}},
      {"1.3 AdMob.showAppOpen", {{"resolve", nullptr}}},
      {"1.4 AdMob.isAppOpenLoaded", {{"resolve", {{"value", true}}}}},
      {"1.6 AdMob.showConsentForm",
       {{"resolve", {{"status", "OBTAINED"}, {"canRequestAds", true}, {"privacyOptionsRequirementStatus", "UNKNOWN"}}}}},
      {"2.2 AdMob.isAppOpenLoaded", {{"resolve", {{"value", false}}}}},
      {"2.3 VostraneSignIn.google", {{"reject", {{"message", "cancelled"}, {"code", "cancelled"}}}}},
      {"3.1 AdMob.showAppOpen", {{"reject", {{"message", "No ad prepared"}}}}},
      {"0.13 AdMob.startNativeAdFeed", {{"resolve", nullptr}}},
      {"1.9 AdMob.loadNativeAd", {{"resolve", nullptr}}},
      {"1.11 AdMob.loadNativeAd", {{"resolve", nullptr}}},
      {"2.4 AdMob.updateNativeAdPlacements", {{"resolve", nullptr}}},
      {"3.4 AdMob.destroyNativeAdFeed", {{"resolve", nullptr}}},
  };
  const std::string secondRound = std::to_string(first + 1) + ".";
  for (const auto& [id, answer] : expected) EXPECT_EQ(oneThread.at(secondRound + id), answer) << secondRound + id;

  ASSERT_EQ(manyThreads.size(), oneThread.size());
  std::size_t differing = 0;
  for (const auto& [id, answer] : oneThread) {
    if (manyThreads.at(id) == answer) continue;
    if (++differing <= 10) ADD_FAILURE() << id << ": one thread " << answer.dump() << ", many threads " << manyThreads.at(id).dump();
  }
  EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(Parts, ConcurrentCallers, ::testing::Range<std::size_t>(0, kParts),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           const std::size_t first = info.param * kRoundsPerPart;
                           return "rounds" + std::to_string(first) + "to" + std::to_string(std::min(kRounds, first + kRoundsPerPart) - 1);
                         });

}  // namespace
