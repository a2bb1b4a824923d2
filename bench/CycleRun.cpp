#include "bench/CycleRun.h"

#include <chrono>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <streambuf>

#include "app/AppDelegate.h"
#include "platform/PlatformContext.h"
#include "sim/DeviceHost.h"
#include "sim/ScenarioRunner.h"
#include "sim/TranscriptWriter.h"

namespace {

// Swallows the transcript; counts error lines, which a cycle must not produce.
class CountingSink : public std::streambuf {
 public:
  std::size_t errors = 0;

 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (std::string_view(s, n).find("\"error\":") != std::string_view::npos) ++errors;
    return n;
  }
};

std::string call(const std::string& method, const std::string& options = "{}") {
  return R"({"call": "AdMob.)" + method + R"(", "options": )" + options + "}";
}

std::string perCycle(std::chrono::steady_clock::duration spent, std::size_t cycles) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << std::chrono::duration<double, std::micro>(spent).count() / double(cycles);
  return text.str();
}

const std::string kWait = R"({"wait": 1})";
const std::string kDismiss = R"({"device": "ads.dismiss"})";

}  // namespace

std::vector<CycleFormat> CycleRun::formats() {
  // Calls take their line's default id. The autopilot delivers each load a second after it starts
  // and puts each ad asked to present on screen at once; every show is answered within its cycle.
  return {
      {"interstitial", {call("prepareInterstitial", R"({"adId": "bench/interstitial"})"), kWait, call("showInterstitial"), kDismiss}, {}},
      {"rewarded",
       {call("prepareRewardVideoAd", R"({"adId": "bench/rewarded"})"), kWait, call("showRewardVideoAd"), R"({"device": "ads.earnReward"})", kDismiss},
       {}},
      {"rewardedInterstitial",
       {call("prepareRewardInterstitialAd", R"({"adId": "bench/rewarded-interstitial"})"), kWait, call("showRewardInterstitialAd"),
        R"({"device": "ads.earnReward"})", kDismiss},
       {}},
      // The run ends as a person leaves the app with an app-open ad on screen: the show under way
      // keeps its manager alive to the end, which the leak check is told about by name.
      {"appOpen",
       {call("loadAppOpen", R"({"adId": "bench/app-open"})"), kWait, call("showAppOpen", R"({"adId": "bench/app-open"})"), kDismiss},
       {call("loadAppOpen", R"({"adId": "bench/app-open"})"), kWait, call("showAppOpen", R"({"adId": "bench/app-open"})")}},
      {"banner", {call("showBanner", R"({"adId": "bench/banner"})"), kWait, call("removeBanner")}, {}},
      // A native ad loaded into a feed's slot, placed and removed; reopening the feed under its session
      // sets its placement sequence back, so every cycle's placement is accepted.
      {"native",
       {call("startNativeAdFeed", R"({"feedId": "bench", "sessionId": "s"})"),
        call("loadNativeAd", R"({"feedId": "bench", "sessionId": "s", "slotKey": "a", "adId": "bench/native"})"), kWait,
        call("updateNativeAdPlacements",
             R"({"feedId": "bench", "sessionId": "s", "sequence": 0, "placements": [{"visible": true, "feedId": "bench", "slotKey": "a", "generation": 0, "rect": {"x": 0, "y": 0, "width": 390, "height": 320}, "clipRect": {"x": 0, "y": 0, "width": 390, "height": 320}}]})"),
        call("removeNativeAd", R"({"feedId": "bench", "sessionId": "s", "slotKey": "a"})")},
       {}},
      // A rewarded ad closed before its reward: the show stays unanswered for good (the app answers
      // it with the reward only), so the call log holds one id per cycle for the end line, and
      // nothing else stays. Last, as the heap it grows would blur the figures of what follows.
      {"rewardedClosedEarly", {call("prepareRewardVideoAd", R"({"adId": "bench/rewarded"})"), kWait, call("showRewardVideoAd"), kDismiss}, {}},
  };
}

long CycleRun::residentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

bool CycleRun::run(std::size_t cycles, std::size_t every, const std::string& only, std::ostream& report) {
  bool clean = true;
  const ActionTable actions = makeActionTable();
  for (const CycleFormat& format : formats()) {
    if (!only.empty() && format.name != only) continue;
    CountingSink sink;
    std::ostream transcript(&sink);
    TranscriptWriter writer(transcript, TranscriptWriter::Format::Json, nullptr);
    {
      PlatformContext context;
      context.recorder().setCapturing(false);
      context.recorder().addListener([&writer](const Record& record) { writer.write(record); });
      Device device(context);
      DeviceHost::prepare(device, actions);
      ScenarioRunner runner(device, actions, [&] { DeviceHost::launch(device, classNamed<UIApplicationDelegate, AppDelegate>("AppDelegate")); });
      runner.runLine(call("initialize"));

      report << format.name << ":\n" << "  cycles  VmRSS KiB  us per cycle\n" << "  " << std::setw(6) << 0 << "  " << std::setw(9) << residentKiB() << "\n";
      const auto start = std::chrono::steady_clock::now();
      auto blockStart = start;
      std::size_t blockFirst = 1;
      for (std::size_t n = 1; n <= cycles; ++n) {
        for (const auto& line : format.cycle) runner.runLine(line);
        if (n % every != 0 && n != cycles) continue;
        const auto now = std::chrono::steady_clock::now();
        report << "  " << std::setw(6) << n << "  " << std::setw(9) << residentKiB() << "  " << std::setw(12)
               << perCycle(now - blockStart, n - blockFirst + 1) << "\n";
        blockStart = now;
        blockFirst = n + 1;
      }
      report << "  all: " << perCycle(std::chrono::steady_clock::now() - start, cycles) << " us per cycle\n";
      for (const auto& line : format.ending) runner.runLine(line);
      runner.finish();
      writer.close();
      context.mainRunLoop().discardPending();
    }
    if (sink.errors) {
      report << "  " << sink.errors << " error lines in the transcript\n";
      clean = false;
    }
  }
  return clean;
}
