// The ads and tracking device actions and their autopilots, on a booted device.
#include <gtest/gtest.h>

#include "tests/host/BootedDevice.h"

namespace {

using Lines = std::vector<std::string>;

// The lines that contain every one of the parts, in transcript order.
Lines matching(const Lines& transcript, std::initializer_list<std::string> parts) {
  // A line must contain all the parts, in whatever order they occur in it. With an empty list
  // every line would match.
  Lines out;
  for (const auto& line : transcript) {
    bool all = true;
    for (const auto& part : parts) all = all && line.find(part) != std::string::npos;
    if (all) out.push_back(line);
  }
  return out;
}

TEST(AdsActions, AutopilotLoadsAMomentLaterAndPresentsAtOnceUntilTheUserCloses) {
  BootedDevice booted;
  // The load starts at 0 and has not ended at 0.5, so the show called "early" finds no ad. At 1
  // the ad is ready, and showing, payment and dismissal follow without further waits.
  const Lines transcript = booted.run(R"({"call": "AdMob.initialize", "id": "init"}
{"call": "AdMob.prepareInterstitial", "id": "p1", "options": {"adId": "A"}}
{"wait": 0.5}
{"call": "AdMob.showInterstitial", "id": "early"}
{"wait": 0.5}
{"call": "AdMob.showInterstitial", "id": "s1"}
{"device": "ads.paid", "value": "0.0015", "currency": "EUR"}
{"device": "ads.dismiss"}
)");
  // Answers are listed in the order they are given and not in call order: "early" is rejected
  // before the older call "p1" resolves.
  const Lines expected = {
      R"j({"t":0,"answer":"init","resolve":{}})j",
      R"j({"t":0.5,"answer":"early","reject":{"message":"No ad prepared"}})j",
      R"j({"t":1,"answer":"p1","resolve":{"adUnitId":"A"}})j",
      R"j({"t":1,"answer":"s1","resolve":{}})j",
  };
  EXPECT_EQ(matching(transcript, {"\"answer\":"}), expected);
  // The value 0.0015 becomes 1500 micros. The paid line names no precision and the payload shows
  // 3. The network name and impression id come from the response of the autopilot's load.
  EXPECT_EQ(matching(transcript, {"\"event\""}),
            (Lines{R"j({"t":1,"event":"AdMob.interstitialAdLoaded","data":{"adUnitId":"A"}})j",
                   R"j({"t":1,"event":"AdMob.interstitialAdShowed","data":{}})j",
                   R"j({"t":1,"event":"AdMob.interstitialAdImpression","data":{"adUnitId":"A","valueMicros":1500,"currencyCode":"EUR","precision":3,"networkName":"SampleAdNetworkAdapter","impressionId":"response-1"}})j",
                   R"j({"t":1,"event":"AdMob.interstitialAdDismissed","data":{}})j"}));
  // Presenting suspends the page's media and the dismissal resumes it, once each, both at second
  // 1.
  EXPECT_EQ(matching(transcript, {"webMediaSuspended"}),
            (Lines{R"j({"t":1,"webMediaSuspended":true})j", R"j({"t":1,"webMediaSuspended":false})j"}));
  const Lines screens = matching(transcript, {"\"screen\""});
  // One screen line for the ad appearing and one for it leaving, which the indexes below rely on.
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_NE(screens[0].find(R"("fullScreenAd":"interstitial","adUnitId":"A","shown":true)"), std::string::npos) << screens[0];
  EXPECT_NE(screens[1].find(R"("shown":false)"), std::string::npos) << screens[1];
  // An empty list at the end means that each call made by the scenario got its answer.
  EXPECT_EQ(transcript.back(), R"j({"t":1,"end":{"unanswered":[]}})j");
}

TEST(AdsActions, WithTheAutopilotOffTheScenarioPlaysEveryCallback) {
  BootedDevice booted;
  // The autopilot goes off before the first load, so the three loads stay open through the wait of
  // 5 seconds until a device line ends each of them. The last of those lines names no ad unit and
  // takes the one left, "A".
  const Lines transcript = booted.run(R"({"device": "device.autopilot", "area": "ads", "on": false}
{"call": "AdMob.initialize", "id": "init"}
{"call": "AdMob.prepareInterstitial", "id": "pa", "options": {"adId": "A"}}
{"call": "AdMob.prepareInterstitial", "id": "pb", "options": {"adId": "B"}}
{"call": "AdMob.prepareInterstitial", "id": "pc", "options": {"adId": "C"}}
{"wait": 5}
{"device": "ads.loadFails", "adUnitId": "B", "code": 3, "message": "No fill"}
{"device": "ads.loadEndsEmpty", "adUnitId": "C"}
{"device": "ads.loadSucceeds", "responseInfo": false}
{"call": "AdMob.showInterstitial", "id": "s1"}
{"wait": 5}
{"device": "ads.paid", "adUnitId": "A", "value": 0.25, "currency": "USD", "precision": 1}
{"device": "ads.failToPresent", "message": "Expired"}
)");
  // The answers follow the order in which the scenario ends the loads, B, C, A, and not the order
  // of the calls. The numeric code 3 arrives as the text "3", and a load that ends empty still
  // resolves.
  EXPECT_EQ(matching(transcript, {"\"answer\":"}),
            (Lines{R"j({"t":0,"answer":"init","resolve":{}})j",
                   R"j({"t":5,"answer":"pb","reject":{"message":"No fill","code":"3"}})j",
                   R"j({"t":5,"answer":"pc","resolve":{"adUnitId":"C"}})j",
                   R"j({"t":5,"answer":"pa","resolve":{"adUnitId":"A"}})j",
                   R"j({"t":5,"answer":"s1","resolve":{}})j"}));
  // A numeric value is accepted as well as text: 0.25 gives 250000 micros. The load succeeded
  // without response info, so the network name and the impression id are empty.
  EXPECT_EQ(matching(transcript, {"interstitialAdImpression"}),
            (Lines{R"j({"t":10,"event":"AdMob.interstitialAdImpression","data":{"adUnitId":"A","valueMicros":250000,"currencyCode":"USD","precision":1,"networkName":"","impressionId":""}})j"}));
  // The device line gives no code, so the event carries 0.
  EXPECT_EQ(matching(transcript, {"interstitialAdFailedToShow"}),
            (Lines{R"j({"t":10,"event":"AdMob.interstitialAdFailedToShow","data":{"code":0,"message":"Expired"}})j"}));
  // The ad failed before it was presented, so there is no screen line and the page's media is
  // never suspended, although the show call had been resolved at second 5.
  EXPECT_TRUE(matching(transcript, {"\"screen\""}).empty());
  EXPECT_TRUE(matching(transcript, {"webMediaSuspended"}).empty());
}

// A line that fails is reported with its number and the scenario goes on, so one run can cover
// many errors.
TEST(AdsActions, LinesThatFindNothingOrCarryBadFieldsAreErrors) {
  BootedDevice booted;
  const Lines transcript = booted.run(R"({"device": "ads.loadSucceeds"}
{"device": "ads.dismiss", "adUnitId": "A"}
{"device": "ads.present"}
{"device": "ads.paid", "value": "0.1", "currency": "USD"}
{"device": "device.autopilot", "area": "ads", "on": false}
{"call": "AdMob.prepareInterstitial", "id": "p", "options": {"adId": "A"}}
{"device": "ads.loadFails", "message": "no code"}
{"device": "ads.loadSucceeds", "adUnitId": "B"}
{"device": "ads.paid", "value": "ten", "currency": "USD"}
{"device": "tracking.answer", "status": 2}
{"device": "tracking.setStatus", "status": -1}
{"device": "ads.loadSucceeds", "adUnitId": "A"}
{"device": "ads.paid", "value": "1", "currency": "USD", "precision": 4}
)");
  EXPECT_EQ(matching(transcript, {"\"error\""}),
            (Lines{R"j({"t":0,"error":{"line":1,"message":"no ad load in flight"}})j",
                   R"j({"t":0,"error":{"line":2,"message":"no ad on screen for ad unit \"A\""}})j",
                   R"j({"t":0,"error":{"line":3,"message":"no ad waiting to present"}})j",
                   R"j({"t":0,"error":{"line":4,"message":"no loaded ad"}})j",
                   R"j({"t":0,"error":{"line":7,"message":"missing field \"code\" (integer)"}})j",
                   R"j({"t":0,"error":{"line":8,"message":"no ad load in flight for ad unit \"B\""}})j",
                   R"j({"t":0,"error":{"line":9,"message":"field \"value\" must be a decimal number, such as \"0.0015\""}})j",
                   R"j({"t":0,"error":{"line":10,"message":"no tracking prompt on screen"}})j",
                   R"j({"t":0,"error":{"line":11,"message":"field \"status\" must not be negative"}})j",
                   R"j({"t":0,"error":{"line":13,"message":"field \"precision\" must be 0, 1, 2 or 3"}})j"}));
  EXPECT_EQ(matching(transcript, {"\"answer\":"}), (Lines{R"j({"t":0,"answer":"p","resolve":{"adUnitId":"A"}})j"}));
}

TEST(AdsActions, TrackingPromptIsAnsweredByTheAutopilotOrByTheScenario) {
  BootedDevice booted;
  // The first prompt is answered by the autopilot within the first second. Setting the status back
  // to 0 lets the second request prompt again, and with the autopilot off that prompt stays open
  // until the scenario answers it.
  const Lines transcript = booted.run(R"({"call": "AdMob.requestTrackingAuthorization", "id": "r1"}
{"wait": 1}
{"call": "AdMob.trackingAuthorizationStatus", "id": "s1"}
{"device": "tracking.setStatus", "status": 0}
{"device": "device.autopilot", "area": "tracking", "on": false}
{"call": "AdMob.requestTrackingAuthorization", "id": "r2"}
{"wait": 3}
{"device": "tracking.answer", "status": 2}
{"call": "AdMob.trackingAuthorizationStatus", "id": "s2"}
{"device": "tracking.setStatus", "status": 9}
{"call": "AdMob.trackingAuthorizationStatus", "id": "s3"}
)");
  // The answer to "r2" comes at 4: asked at 1, it waits through the 3 seconds for the scenario.
  // Status 2 reads as "denied", while 9 has no name and makes the status call reject.
  EXPECT_EQ(matching(transcript, {"\"answer\":"}),
            (Lines{R"j({"t":1,"answer":"r1","resolve":{}})j",
                   R"j({"t":1,"answer":"s1","resolve":{"status":"authorized"}})j",
                   R"j({"t":4,"answer":"r2","resolve":{}})j",
                   R"j({"t":4,"answer":"s2","resolve":{"status":"denied"}})j",
                   R"j({"t":4,"answer":"s3","reject":{"message":"trackingAuthorizationStatus can't get status"}})j"}));
}

}  // namespace

namespace {

TEST(AdsActions, RewardsAndClicksAreEarnedByTheScenarioOrByTheAutopilotWhenTheAdIsWatched) {
  BootedDevice booted;
  // The interstitial and the rewarded ad share the ad unit "R" and are on screen together, so the
  // lines about them need "format" to pick one. In the second half the autopilot is off, and the
  // scenario plays the load, the presentation and the reward.
  const Lines transcript = booted.run(R"({"call": "AdMob.initialize", "id": "init"}
{"device": "ads.earnReward"}
{"call": "AdMob.prepareRewardVideoAd", "id": "pr", "options": {"adId": "R"}}
{"call": "AdMob.prepareInterstitial", "id": "pi", "options": {"adId": "R"}}
{"wait": 1}
{"call": "AdMob.showInterstitial", "id": "si"}
{"call": "AdMob.showRewardVideoAd", "id": "watched"}
{"device": "ads.click", "format": "rewarded"}
{"device": "ads.dismiss", "format": "kiosk"}
{"wait": 5}
{"device": "ads.earnReward"}
{"device": "ads.dismiss", "format": "rewarded"}
{"device": "device.autopilot", "area": "ads", "on": false}
{"call": "AdMob.prepareRewardVideoAd", "id": "pr2", "options": {"adId": "R2"}}
{"device": "ads.loadSucceeds", "format": "rewarded"}
{"call": "AdMob.showRewardVideoAd", "id": "scripted"}
{"device": "ads.earnReward", "adUnitId": "R2"}
{"device": "ads.present", "format": "rewarded"}
{"device": "ads.earnReward", "adUnitId": "R2", "type": "gems", "amount": 0.5}
{"device": "ads.dismiss", "format": "rewarded"}
{"call": "AdMob.prepareRewardVideoAd", "id": "pr3", "options": {"adId": "R3"}}
{"device": "ads.loadSucceeds", "format": "rewarded"}
{"call": "AdMob.showRewardVideoAd", "id": "failed"}
{"device": "ads.failToPresent", "format": "rewarded", "message": "expired"}
{"device": "ads.earnReward", "adUnitId": "R3"}
)");
  // The reward is what answers showRewardVideoAd: "watched" waits for the autopilot's 10 coins,
  // and "scripted" gets the type and amount of its line. The call "failed" has no entry, since its
  // ad never got on screen to earn one. An interstitial's show is answered at once.
  EXPECT_EQ(matching(transcript, {"\"answer\":"}),
            (Lines{R"j({"t":0,"answer":"init","resolve":{}})j",
                   R"j({"t":1,"answer":"pr","resolve":{"adUnitId":"R"}})j",
                   R"j({"t":1,"answer":"pi","resolve":{"adUnitId":"R"}})j",
                   R"j({"t":1,"answer":"si","resolve":{}})j",
                   R"j({"t":6,"answer":"watched","resolve":{"type":"coins","amount":10}})j",
                   R"j({"t":6,"answer":"pr2","resolve":{"adUnitId":"R2"}})j",
                   R"j({"t":6,"answer":"scripted","resolve":{"type":"gems","amount":0.5}})j",
                   R"j({"t":6,"answer":"pr3","resolve":{"adUnitId":"R3"}})j"}));
  // The click line names the rewarded format, so just that ad reports it although an interstitial
  // is on screen too.
  EXPECT_EQ(matching(transcript, {"onRewardedVideoAdClicked"}), (Lines{R"j({"t":1,"event":"AdMob.onRewardedVideoAdClicked","data":{}})j"}));
  EXPECT_EQ(matching(transcript, {"\"error\""}),
            (Lines{R"j({"t":0,"error":{"line":2,"message":"no rewarded ad with its reward pending"}})j",
                   R"j({"t":1,"error":{"line":9,"message":"field \"format\" must be \"interstitial\", \"rewarded\", \"rewardedInterstitial\" or \"appOpen\""}})j",
                   R"j({"t":6,"error":{"line":11,"message":"no rewarded ad with its reward pending"}})j",
                   // Asked to present but not on screen yet, and failed to present: no reward either way.
                   R"j({"t":6,"error":{"line":17,"message":"no rewarded ad with its reward pending for ad unit \"R2\""}})j",
                   R"j({"t":6,"error":{"line":25,"message":"no rewarded ad with its reward pending for ad unit \"R3\""}})j"}));
}

}  // namespace
