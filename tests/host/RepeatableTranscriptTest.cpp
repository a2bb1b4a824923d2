// One scenario, one transcript: scenarios in which work that completes on another thread (the
// consent update, the tracking prompt, the app-open load, a paid value from an ad network thread,
// calls from other calling threads) falls due at the same device time as main-queue work are played
// many times on fresh devices running the app; every transcript must match the first byte for byte.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/reliability/AppSession.h"

namespace {

struct Case {
  const char* name;
  const char* scenario;
  std::vector<std::string> shows;  // lines the transcript holds, so the scenario plays as meant
};

const std::vector<Case> kCases = {
    {"consentUpdateBesideALoad",
     R"({"call": "AdMob.initialize", "id": "i"}
{"call": "AdMob.requestConsentInfo", "id": "c"}
{"call": "AdMob.prepareInterstitial", "id": "p", "options": {"adId": "unit-a"}}
{"wait": 1})",
     {R"({"t":1,"answer":"c","resolve")", R"({"t":1,"answer":"p","resolve":{"adUnitId":"unit-a"}})"}},
    {"trackingPromptBesideALoad",
     R"({"call": "AdMob.initialize", "id": "i"}
{"call": "AdMob.requestTrackingAuthorization", "id": "c"}
{"call": "AdMob.prepareInterstitial", "id": "p", "options": {"adId": "unit-a"}}
{"wait": 1})",
     {R"({"t":1,"answer":"c","resolve")", R"({"t":1,"answer":"p","resolve":{"adUnitId":"unit-a"}})"}},
    {"appOpenLoadsAndCallsFromOtherThreads",
     R"({"call": "AdMob.initialize", "id": "i", "thread": "other"}
{"calls": [{"call": "AdMob.loadAppOpen", "id": "a1", "options": {"adId": "A"}}, {"call": "AdMob.prepareRewardVideoAd", "id": "r", "options": {"adId": "R"}}, {"call": "AdMob.requestConsentInfo", "id": "c"}]}
{"call": "AdMob.loadAppOpen", "id": "a2", "options": {"adId": "B"}, "thread": "other"}
{"call": "AdMob.requestTrackingAuthorization", "id": "t", "thread": "other"}
{"call": "AdMob.trackingAuthorizationStatus", "id": "s", "thread": "other"}
{"wait": 1}
{"calls": [{"call": "AdMob.showAppOpen", "id": "o", "options": {"adId": "A"}}, {"call": "AdMob.isAppOpenLoaded", "id": "l", "options": {"adId": "B"}}, {"call": "AdMob.showRewardVideoAd", "id": "w"}]}
{"wait": 5})",
     {R"({"t":1,"answer":"a1","resolve":{"adUnitId":"A"}})", R"({"t":1,"answer":"a2","resolve":{"adUnitId":"B"}})",
      R"({"t":6,"answer":"w","resolve":{"type":"coins","amount":10}})"}},
    {"paidValuesFromANetworkThreadAndFormsClosing",
     R"({"call": "AdMob.initialize", "id": "i"}
{"device": "consent.setStatus", "consentStatus": 1, "formStatus": 1}
{"calls": [{"call": "AdMob.prepareInterstitial", "id": "p", "options": {"adId": "I"}}, {"call": "AdMob.loadAppOpen", "id": "a", "options": {"adId": "A"}}, {"call": "AdMob.requestConsentInfo", "id": "c"}]}
{"wait": 1}
{"call": "AdMob.showInterstitial", "id": "s"}
{"device": "ads.paid", "value": "0.0015", "currency": "EUR"}
{"calls": [{"call": "AdMob.showConsentForm", "id": "f"}, {"call": "AdMob.showAppOpen", "id": "o", "options": {"adId": "A"}}, {"call": "AdMob.requestTrackingAuthorization", "id": "t"}]}
{"device": "ads.paid", "value": "0.25", "currency": "USD"}
{"wait": 2})",
     {R"({"t":1,"answer":"a","resolve":{"adUnitId":"A"}})", R"("data":{"adUnitId":"I","valueMicros":1500,)",
      R"({"t":3,"answer":"f","resolve")"}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string play(const char* scenario) {
  std::vector<std::string> lines;
  {
    AppSession session;
    std::istringstream input(scenario);
    for (std::string line; std::getline(input, line);) session.rawLine(line);
    session.tearDown();
    lines = session.lines();
  }
  std::string transcript;
  for (const auto& line : lines) transcript += line + "\n";
  return transcript;
}

class RepeatableTranscriptTest : public testing::TestWithParam<Case> {};

TEST_P(RepeatableTranscriptTest, EveryRunGivesTheSameTranscript) {
  const Case& c = GetParam();
  const std::string first = play(c.scenario);
  for (const auto& shown : c.shows) EXPECT_NE(first.find(shown), std::string::npos) << shown << "\nin:\n" << first;
  constexpr int kRuns = 25;
  for (int run = 2; run <= kRuns; ++run) ASSERT_EQ(play(c.scenario), first) << "run " << run;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, RepeatableTranscriptTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
