// The round trip of one page call through the runtime (made on the calling thread, hopping to the
// main queue, answered), for a cheap method of the ads plugin and for a bare echo plugin, and the
// bare two-thread ping-pong that is the floor of such a round trip, in one run; the ratios show what
// the plugin adds to the echo and the echo to the ping-pong. Informative only: nothing fails.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AdMobPlugin/AdMobPlugin.h"
#include "bench/CycleRun.h"
#include "bench/MainQueueEchoPlugin.h"
#include "platform/PlatformContext.h"
#include "platform/runtime/Bridge.h"
#include "platform/runtime/RuntimeControl.h"
#include "platform/webkit/WKWebView.h"

namespace {

void roundTrip(benchmark::State& state, const std::string& pluginName, const std::string& method) {
  PlatformContext context;
  context.recorder().setCapturing(false);
  auto bridge = std::make_shared<Bridge>(std::make_shared<WKWebView>());
  bridge->registerPluginInstance(std::make_shared<AdMobPlugin>());
  bridge->registerPluginInstance(std::make_shared<MainQueueEchoPlugin>());
  std::size_t calls = 0;
  for (auto _ : state) {
    RuntimeControl::dispatch(bridge, pluginName, method, "bench", json{{"n", calls}});
    context.mainRunLoop().runUntilIdle();
    ++calls;
  }
  if (!RuntimeControl::callLog().unanswered().empty()) state.SkipWithError("the call was not answered");
}

BENCHMARK_CAPTURE(roundTrip, AdMob_trackingAuthorizationStatus, std::string("AdMob"), std::string("trackingAuthorizationStatus"))->UseRealTime();
BENCHMARK_CAPTURE(roundTrip, Echo_echo, std::string("Echo"), std::string("echo"))->UseRealTime();

// The bench thread hands a turn to a thread of its own and waits until it is handed back, each way
// through a mutex and a condition variable, woken after the lock is let go: the two hand-overs a
// call's round trip makes (to the calling thread, back to the main run loop), with nothing else.
void bareThreadPingPong(benchmark::State& state) {
  std::mutex mutex;
  std::condition_variable there, back;
  std::uint64_t sent = 0, returned = 0;
  bool stop = false;
  std::thread other([&] {
    for (;;) {
      {
        std::unique_lock lock(mutex);
        there.wait(lock, [&] { return stop || sent != returned; });
        if (stop) return;
        returned = sent;
      }
      back.notify_one();
    }
  });
  for (auto _ : state) {
    {
      std::lock_guard lock(mutex);
      ++sent;
    }
    there.notify_one();
    std::unique_lock lock(mutex);
    back.wait(lock, [&] { return returned == sent; });
  }
  {
    std::lock_guard lock(mutex);
    stop = true;
  }
  there.notify_one();
  other.join();
}
BENCHMARK(bareThreadPingPong)->UseRealTime();

// Prints the usual table, then the ratios of paired benchmarks, from the medians of their
// repetitions (or their one run).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Iteration) iterations[name].push_back(run.GetAdjustedRealTime());
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") medians[name] = run.GetAdjustedRealTime();
    }
  }
  // The median time of the first benchmark whose name holds the part; 0 when none ran.
  double timeOf(const std::string& part) const {
    for (const auto& [name, median] : medians)
      if (name.find(part) != std::string::npos) return median;
    for (auto [name, times] : iterations) {
      if (name.find(part) == std::string::npos) continue;
      std::sort(times.begin(), times.end());
      const std::size_t n = times.size();
      return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }
    return 0;
  }

 private:
  std::map<std::string, double> medians;
  std::map<std::string, std::vector<double>> iterations;
};

}  // namespace

// vostrane_bench --cycles [N [EVERY [FORMAT]]]: the long cycle runs of every ad format, or of one
// (N cycles each, 100000 by default, resident memory every EVERY cycles, 10000 by default); exit
// status 1 when a cycle wrote an error line. Without --cycles: the round-trip benchmarks.
int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--cycles") == 0) {
    const std::size_t cycles = argc > 2 ? std::stoul(argv[2]) : 100000;
    const std::size_t every = argc > 3 ? std::stoul(argv[3]) : 10000;
    return CycleRun::run(cycles, every, argc > 4 ? argv[4] : "", std::cout) ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Each pair: a measured path and the baseline it is compared with in the same run.
  const std::pair<const char*, const char*> ratios[] = {{"AdMob_trackingAuthorizationStatus", "Echo_echo"},
                                                        {"Echo_echo", "bareThreadPingPong"},
                                                        {"trackedRefresh", "referenceRefresh"},
                                                        {"trackedRefresh", "refreshArithmetic"},
                                                        {"referenceRefresh", "refreshArithmetic"},
                                                        {"urlSessionDataTask", "bareCurlTokenExchange"},
                                                        {"urlSessionLoad", "bareCurlTokenExchange"}};
  for (const auto& [measured, baseline] : ratios)
    if (reporter.timeOf(measured) > 0 && reporter.timeOf(baseline) > 0)
      std::printf("\n%s / %s: %.3f\n", measured, baseline, reporter.timeOf(measured) / reporter.timeOf(baseline));
  return 0;
}
