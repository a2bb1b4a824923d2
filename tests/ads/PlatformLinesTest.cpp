// "platform" lines: what the ads plugin asked of the SDKs, written only while they are switched on.
#include "tests/ads/AdsTestSupport.h"

namespace {

class PlatformLinesTest : public AdsTest {
 protected:
  std::vector<json> platformLines() const { return lines("platform"); }
};

}  // namespace

TEST_F(PlatformLinesTest, NoneAreWrittenUntilSwitchedOn) {
  call("init", "initialize");
  call("volume", "setApplicationVolume", {{"volume", 0.5}});
  call("prep", "prepareInterstitial", {{"npa", true}});
  EXPECT_TRUE(platformLines().empty());
}

TEST_F(PlatformLinesTest, TheSdkStartVolumeMutingAndRequestsAreWrittenAsTheSdkGotThem) {
  context.recorder().setPlatformLines(true);
  call("init", "initialize", {{"initializeForTesting", true}, {"maxAdContentRating", "General"}});
  call("volume-high", "setApplicationVolume", {{"volume", 1.5}});
  call("volume", "setApplicationVolume", {{"volume", 0.35}});
  call("muted", "setApplicationMuted", {{"muted", false}});
  call("prep", "prepareInterstitial", {{"adId", "u"}, {"npa", true}});
  call("consent", "requestConsentInfo", {{"testDeviceIdentifiers", {"a", 1, "b"}}});
  EXPECT_EQ(platformLines(),
            (std::vector<json>{
                json{{"platform", "ads.start"},
                     {"requestConfiguration",
                      {{"testDeviceIdentifiers", json::array()},
                       {"tagForChildDirectedTreatment", nullptr},
                       {"tagForUnderAgeOfConsent", nullptr},
                       {"maxAdContentRating", "general"}}}},
                json{{"platform", "ads.setApplicationVolume"}, {"volume", 1}},
                json{{"platform", "ads.setApplicationVolume"}, {"volume", 0.35}},
                json{{"platform", "ads.setApplicationMuted"}, {"muted", false}},
                json{{"platform", "ads.load"}, {"format", "interstitial"}, {"adUnitId", "u"}, {"networkExtras", {{{"npa", "1"}}}}},
                json{{"platform", "consent.requestConsentInfoUpdate"},
                     {"tagForUnderAgeOfConsent", false},
                     {"debugSettings", {{"geography", 0}, {"testDeviceIdentifiers", {"a", "b"}}}}},
            }));
}

TEST_F(PlatformLinesTest, AWebViewToldOnceTwoWindowScenesAreConnectedNamesItsScene) {
  call("init", "initialize");
  const auto id = prepared("prep");
  call("show", "showInterstitial");
  ASSERT_TRUE(AdsControl::presentAd(id));
  run();
  EXPECT_EQ(lines("webMediaSuspended").back(), (json{{"webMediaSuspended", true}}));  // one scene: no "scene"
  UIKitControl::connectOtherScene();
  UIKitControl::connectWindowScene();
  ASSERT_TRUE(AdsControl::dismissAd(id));
  run();
  EXPECT_EQ(lines("webMediaSuspended").back(), (json{{"webMediaSuspended", false}, {"scene", 0}}));
}
