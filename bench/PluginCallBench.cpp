// The round trip of one page call through the runtime (made on the calling thread, hopping to the
// main queue, answered), for a cheap method of the ads plugin and for a bare echo plugin, in one
// run; the ratio of the two shows what the plugin itself adds. Informative only: nothing fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "AdMobPlugin/AdMobPlugin.h"
#include "bench/MainQueueEchoPlugin.h"
#include "platform/PlatformContext.h"
#include "platform/runtime/Bridge.h"
#include "platform/runtime/RuntimeControl.h"
#include "platform/webkit/WKWebView.h"

namespace {

void roundTrip(benchmark::State& state, const std::string& pluginName, const std::string& method) {
  PlatformContext context;
  auto bridge = std::make_shared<Bridge>(std::make_shared<WKWebView>());
  bridge->registerPluginInstance(std::make_shared<AdMobPlugin>());
  bridge->registerPluginInstance(std::make_shared<MainQueueEchoPlugin>());
  std::size_t calls = 0;
  for (auto _ : state) {
    RuntimeControl::dispatch(bridge, pluginName, method, "bench", json{{"n", calls}});
    context.mainRunLoop().runUntilIdle();
    // The device records every answer; keep the record from growing through the run.
    if (++calls % 4096 == 0) context.recorder().clear();
  }
  if (!RuntimeControl::callLog().answerOf("bench")) state.SkipWithError("the call was not answered");
}

BENCHMARK_CAPTURE(roundTrip, AdMob_trackingAuthorizationStatus, std::string("AdMob"), std::string("trackingAuthorizationStatus"))->UseRealTime();
BENCHMARK_CAPTURE(roundTrip, Echo_echo, std::string("Echo"), std::string("echo"))->UseRealTime();

// Prints the usual table, then the ratio of the two round trips.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Each pair: a measured path and the baseline it is compared with in the same run.
  const std::pair<const char*, const char*> ratios[] = {{"AdMob_trackingAuthorizationStatus", "Echo_echo"},
                                                        {"trackedRefresh", "refreshArithmetic"}};
  auto timeOf = [&](const char* part) {
    for (const auto& [name, time] : reporter.times)
      if (name.find(part) != std::string::npos) return time;
    return 0.0;
  };
  for (const auto& [measured, baseline] : ratios)
    if (timeOf(measured) > 0 && timeOf(baseline) > 0)
      std::printf("\n%s / %s: %.3f\n", measured, baseline, timeOf(measured) / timeOf(baseline));
  return 0;
}
