#include "bench/CycleRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>
#include <streambuf>

#include "app/AppDelegate.h"
#include "platform/PlatformContext.h"
#include "sim/DeviceHost.h"
#include "sim/FreedMemory.h"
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
  // Calls are written without an id: they take their line's default one, or the run gives them
  // their own. The autopilot delivers each load a second after it starts and puts each ad asked to
  // present on screen at once; every show but the last format's is answered within its cycle.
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
      // keeps its manager alive to the end, and the device's tear-down closes it.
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
      // it with the reward only), so the call log holds one id per cycle for the end line (and the
      // scenario reader keeps that id taken), and nothing else stays.
      {"rewardedClosedEarly", {call("prepareRewardVideoAd", R"({"adId": "bench/rewarded"})"), kWait, call("showRewardVideoAd"), kDismiss}, {}},
  };
}

long CycleRun::residentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

namespace {

// A call line with an id of its own in front of its other fields; any other line as it is.
std::string withOwnId(const std::string& line, std::size_t& calls) {
  static const std::string callLine = R"({"call": )";
  if (line.rfind(callLine, 0) != 0) return line;
  return R"({"id": "p)" + std::to_string(++calls) + R"(", )" + line.substr(1);
}

// One format's run on a device of its own; false when the transcript had an error line.
bool runFormat(const CycleFormat& format, CycleRun::Ids ids, std::size_t cycles, std::size_t every, std::ostream& report) {
  const ActionTable actions = makeActionTable();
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
    std::size_t calls = 0;
    auto play = [&](const std::string& line) { runner.runLine(ids == CycleRun::Ids::Own ? withOwnId(line, calls) : line); };
    play(call("initialize"));

    report << format.name << (ids == CycleRun::Ids::Own ? R"(, own ids ("p1", "p2", ...))" : ", default ids") << ":\n"
           << "  cycles  VmRSS KiB  us per cycle\n"
           << "  " << std::setw(6) << 0 << "  " << std::setw(9) << CycleRun::residentKiB() << std::endl;
    const auto start = std::chrono::steady_clock::now();
    auto blockStart = start;
    std::size_t blockFirst = 1;
    for (std::size_t n = 1; n <= cycles; ++n) {
      for (const auto& line : format.cycle) play(line);
      if (n % every != 0 && n != cycles) continue;
      const auto now = std::chrono::steady_clock::now();
      report << "  " << std::setw(6) << n << "  " << std::setw(9) << CycleRun::residentKiB() << "  " << std::setw(12)
             << perCycle(now - blockStart, n - blockFirst + 1) << std::endl;
      blockStart = now;
      blockFirst = n + 1;
    }
    report << "  all: " << perCycle(std::chrono::steady_clock::now() - start, cycles) << " us per cycle" << std::endl;
    for (const auto& line : format.ending) play(line);
    runner.finish();
    writer.close();
    DeviceHost::tearDown(device);
  }
  if (sink.errors) report << "  " << sink.errors << " error lines in the transcript" << std::endl;
  return sink.errors == 0;
}

// Writes what it is given to a file descriptor as it comes.
class DescriptorSink : public std::streambuf {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const char byte = static_cast<char>(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::streamsize done = 0;
    while (done < n) {
      const ssize_t written = ::write(fd_, s + done, static_cast<std::size_t>(n - done));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;
      done += written;
    }
    return done;
  }

 private:
  int fd_;
};

// Runs `work` in a child process, its report copied into `report` as it comes; true when the
// child answered true and ended well (under a leak checker, also with no leak at its exit).
bool inChild(std::ostream& report, const std::function<bool(std::ostream&)>& work) {
  int pipe[2];
  if (::pipe(pipe) != 0) {
    report << "  cannot make a pipe: " << std::strerror(errno) << "\n";
    return false;
  }
  report.flush();
  const pid_t child = ::fork();
  if (child < 0) {
    report << "  cannot start a process: " << std::strerror(errno) << "\n";
    ::close(pipe[0]);
    ::close(pipe[1]);
    return false;
  }
  if (child == 0) {
    ::close(pipe[0]);
    shareOneHeap();  // as the app binary starts
    bool ok = false;
    {
      DescriptorSink sink(pipe[1]);
      std::ostream out(&sink);
      ok = work(out);
    }
    ::close(pipe[1]);
    // exit, not _exit: a leak checker checks this process's heap as it ends.
    std::exit(ok ? 0 : 1);
  }
  ::close(pipe[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    report.write(buffer, n);
    report.flush();
  }
  ::close(pipe[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  report << "  the run's process " << (WIFSIGNALED(status) ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                                           : "ended with status " + std::to_string(WEXITSTATUS(status)))
         << "\n";
  return false;
}

}  // namespace

bool CycleRun::run(std::size_t cycles, std::size_t every, const std::string& only, std::ostream& report) {
  bool clean = true;
  for (const CycleFormat& format : formats()) {
    if (!only.empty() && format.name != only) continue;
    for (const Ids ids : {Ids::Default, Ids::Own})
      clean = inChild(report, [&](std::ostream& out) { return runFormat(format, ids, cycles, every, out); }) && clean;
  }
  return clean;
}
