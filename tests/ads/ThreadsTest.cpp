// The runtime calls the plugin from its own thread while the ad network reports paid values from
// another: the thread sanitizer checks that the main-thread confinement holds.
#include <gtest/gtest.h>

#include <thread>

#include "tests/ads/AdsTestSupport.h"

namespace {

class AdsThreadsTest : public AdsTest {};

TEST_F(AdsThreadsTest, CallsOffTheMainThreadAndPaidValuesFromANetworkThread) {
  // Every call below is invoked on the runtime's calling thread, not the test's main thread.
  const std::vector<std::pair<std::string, json>> calls = {
      {"initialize", {{"initializeForTesting", true}, {"maxAdContentRating", "Teen"}}},
      {"setApplicationMuted", {{"muted", true}}},
      {"setApplicationVolume", {{"volume", 0.5}}},
      {"trackingAuthorizationStatus", json::object()},
      {"prepareInterstitial", {{"adId", "A"}}},
  };
  int n = 0;
  for (const auto& [method, options] : calls) RuntimeControl::dispatch(bridge, "AdMob", method, "c" + std::to_string(n++), options);
  run();
  ASSERT_EQ(AdsControl::pendingLoads().size(), 1u);
  const auto ad = AdsControl::pendingLoads().front().id;
  ASSERT_TRUE(AdsControl::loadSucceeds(ad, std::make_shared<ResponseInfo>()));
  run();

  // Paid values arrive from a network thread while the runtime prepares and shows from its own.
  std::thread network([ad] {
    for (int i = 0; i < 20; ++i)
      AdsControl::reportPaidValue(ad, AdValue{NSDecimalNumber::decimalNumberWithString("0.01"), "USD", AdValue::Precision::Precise});
  });
  RuntimeControl::dispatch(bridge, "AdMob", "initialize", "again");
  RuntimeControl::dispatch(bridge, "AdMob", "showInterstitial", "show");
  RuntimeControl::dispatch(bridge, "AdMob", "prepareInterstitial", "other", {{"adId", "B"}});
  run();
  network.join();
  run();
  ASSERT_TRUE(AdsControl::presentAd(ad));
  run();
  EXPECT_EQ(resolved("show"), json::object());
  int impressions = 0;
  for (const auto& name : eventNames()) impressions += name == "AdMob.interstitialAdImpression";
  EXPECT_EQ(impressions, 20);
  EXPECT_EQ(context.recorder().values("webMediaSuspended"), (std::vector<json>{true}));
  for (int i = 0; i < n; ++i) EXPECT_TRUE(answered("c" + std::to_string(i))) << i;
}

}  // namespace
