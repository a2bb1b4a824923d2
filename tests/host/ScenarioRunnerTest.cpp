#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <streambuf>

#include "platform/uikit/UIKitControl.h"
#include "tests/host/BootedDevice.h"

using Lines = std::vector<std::string>;

// Echo.never keeps its calls, so e7 and e11 are the ones left for the end line, in the order they
// were made. A call to an unknown plugin or method is rejected with UNIMPLEMENTED and so counts as
// answered.
TEST(ScenarioRunner, CallsAreAnsweredInEveryWayAndTheEndNamesTheUnanswered) {
  BootedDevice booted;
  const Lines transcript = booted.run(R"(# every way a call can be answered
{"call": "Echo.echo", "id": "e1", "options": {"a": 1, "b": [true, "x"]}}
{"call": "Echo.empty", "id": "e2"}

{"call": "Echo.fail", "id": "e3", "options": {"code": "E1"}}
{"call": "Echo.fail", "id": "e4"}
{"call": "Echo.ping", "id": "e5", "options": {"n": 2}}
{"call": "Echo.print", "id": "e6", "options": {"text": "hi"}}
{"call": "Echo.never", "id": "e7"}
{"call": "Echo.nope", "id": "e8"}
{"call": "Nope.x", "id": "e9"}
{"call": "Echo.echo"}
{"call": "Echo.twice", "id": "e10"}
{"call": "Echo.never", "id": "e11"}
)");
  EXPECT_EQ(transcript, (Lines{
                            R"j({"t":0,"stdout":"launched"})j",
                            R"j({"t":0,"answer":"e1","resolve":{"a":1,"b":[true,"x"]}})j",
                            R"j({"t":0,"answer":"e2","resolve":null})j",
                            R"j({"t":0,"answer":"e3","reject":{"message":"it failed","code":"E1"}})j",
                            R"j({"t":0,"answer":"e4","reject":{"message":"it failed"}})j",
                            R"j({"t":0,"event":"Echo.pinged","data":{"n":2}})j",
                            R"j({"t":0,"answer":"e5","resolve":null})j",
                            R"j({"t":0,"log":"log: hi"})j",
                            R"j({"t":0,"stdout":"hi"})j",
                            R"j({"t":0,"answer":"e6","resolve":null})j",
                            R"j({"t":0,"answer":"e8","reject":{"message":"\"Echo.nope()\" is not implemented","code":"UNIMPLEMENTED"}})j",
                            R"j({"t":0,"answer":"e9","reject":{"message":"\"Nope\" plugin is not implemented","code":"UNIMPLEMENTED"}})j",
                            R"j({"t":0,"answer":"line 12","resolve":{}})j",
                            R"j({"t":0,"answer":"e10","resolve":null})j",
                            R"j({"t":0,"error":{"call":"e10","message":"call \"e10\" was answered twice"}})j",
                            R"j({"t":0,"end":{"unanswered":["e7","e11"]}})j",
                        }));
}

TEST(ScenarioRunner, DeviceTimePassesOnlyByWaitLines) {
  BootedDevice booted;
  // l1 falls due at 2.5, which the waits of 1 and 1.5 reach exactly. l2 starts at 2.5 and falls
  // due at 2.8, reached by 0.1 and 0.2. As doubles these add up to slightly more than 0.3, but
  // waits are whole nanoseconds, so the sum is exact. l3 would fall due at 7.8: the end of the
  // input doesn't wait for it, so it is reported as unanswered.
  const Lines transcript = booted.run(R"({"call": "Echo.later", "id": "l1", "options": {"seconds": 2.5}}
{"wait": 1}
{"call": "Echo.empty", "id": "x"}
{"wait": 1.5}
{"call": "Echo.later", "id": "l2", "options": {"seconds": 0.3}}
{"wait": 0.1}
{"wait": 0.2}
{"call": "Echo.later", "id": "l3", "options": {"seconds": 5}}
)");
  EXPECT_EQ(transcript, (Lines{
                            R"j({"t":0,"stdout":"launched"})j",
                            R"j({"t":1,"answer":"x","resolve":null})j",
                            R"j({"t":2.5,"answer":"l1","resolve":{"after":2.5}})j",
                            R"j({"t":2.8,"answer":"l2","resolve":{"after":0.3}})j",
                            R"j({"t":2.8,"end":{"unanswered":["l3"]}})j",
                        }));
}

TEST(ScenarioRunner, BadLinesAreReportedWithTheirNumberAndTheRunGoesOn) {
  BootedDevice booted;
  const Lines transcript = booted.run(R"({"call": "Echo.never", "id": "a"}
# a comment

nonsense
{"call": "Echo.empty", "id": "a"}
{"device": "nobody.knows"}
{"device": "device.autopilot", "area": "all"}
{"call": "Echo.empty", "id": "s", "scene": 1}
{"wait": 1}
{"call": "Echo.empty", "id": "b"}
)");
  EXPECT_EQ(transcript, (Lines{
                            R"j({"t":0,"stdout":"launched"})j",
                            R"j({"t":0,"error":{"line":4,"message":"not JSON at column 2: syntax error while parsing value - invalid literal; last read: 'no'"}})j",
                            R"j({"t":0,"error":{"line":5,"message":"call id \"a\" is taken by line 1"}})j",
                            R"j({"t":0,"error":{"line":6,"message":"unknown device action \"nobody.knows\" (vostrane --help lists them)"}})j",
                            R"j({"t":0,"error":{"line":7,"message":"missing field \"on\" (boolean)"}})j",
                            R"j({"t":0,"error":{"line":8,"message":"there is no window scene 1 with a bridge"}})j",
                            R"j({"t":1,"answer":"b","resolve":null})j",
                            R"j({"t":1,"end":{"unanswered":["a"]}})j",
                        }));
}

// An id stays taken while its call waits for its answer, and is free again once the call is
// answered: a page's counter of ids may wrap, and a device that plays for ever keeps no id it
// does not need.
TEST(ScenarioRunner, ACallsIdIsFreeAgainOnceTheCallIsAnswered) {
  BootedDevice booted;
  const Lines transcript = booted.run(R"({"call": "Echo.later", "id": "l", "options": {"seconds": 2.5}}
{"call": "Echo.empty", "id": "l"}
{"calls": [{"call": "Echo.empty", "id": "l"}]}
{"wait": 2.5}
{"call": "Echo.echo", "id": "l", "options": {"again": true}}
{"call": "Echo.never", "id": "line 7"}
{"call": "Echo.empty"}
{"call": "Echo.empty", "id": "e"}
{"calls": [{"call": "Echo.never", "id": "e"}, {"call": "Echo.never"}]}
{"call": "Echo.empty", "id": "e"}
{"call": "Echo.empty", "id": "line 9.2"}
{"call": "Echo.empty", "id": "s", "scene": 1}
{"call": "Echo.never", "id": "s"}
)");
  EXPECT_EQ(transcript, (Lines{
                            R"j({"t":0,"stdout":"launched"})j",
                            R"j({"t":0,"error":{"line":2,"message":"call id \"l\" is taken by line 1"}})j",
                            R"j({"t":0,"error":{"line":3,"message":"call 1 of \"calls\": call id \"l\" is taken by line 1"}})j",
                            R"j({"t":2.5,"answer":"l","resolve":{"after":2.5}})j",
                            R"j({"t":2.5,"answer":"l","resolve":{"again":true}})j",
                            R"j({"t":2.5,"error":{"line":7,"message":"call id \"line 7\" is taken by line 6"}})j",
                            R"j({"t":2.5,"answer":"e","resolve":null})j",
                            R"j({"t":2.5,"error":{"line":10,"message":"call id \"e\" is taken by line 9"}})j",
                            R"j({"t":2.5,"error":{"line":11,"message":"call id \"line 9.2\" is taken by line 9"}})j",
                            R"j({"t":2.5,"error":{"line":12,"message":"there is no window scene 1 with a bridge"}})j",
                            R"j({"t":2.5,"end":{"unanswered":["line 7","e","line 9.2","s"]}})j",
                        }));
}

TEST(ScenarioRunner, SceneFieldPicksTheBridgeOfAnotherWindowScene) {
  BootedDevice booted;
  // The scene of another kind is put between the two window scenes on purpose: if "scene" were a
  // plain index into this list, scene 1 would be that one and have no bridge.
  booted.device.scenes().push_back(UIKitControl::connectOtherScene());
  booted.device.scenes().push_back(UIKitControl::connectWindowScene());
  // Runs what is queued on the main run loop, so that nothing left from connecting the scenes is
  // pending when the first call asks for scene 1.
  booted.context.mainRunLoop().runUntilIdle();
  booted.run(R"({"call": "Echo.never", "id": "first"}
{"call": "Echo.never", "id": "second", "scene": 1}
{"call": "Echo.never", "id": "again", "scene": 1}
{"call": "Echo.never", "id": "third", "scene": 2}
)");
  // Counts the calls kept by the plugin of one scene's bridge. Each bridge has a plugin object of
  // its own, so the counts tell which bridge a call reached. The cast relies on "Echo" being an
  // EchoPlugin.
  auto held = [&](std::size_t scene) {
    return std::static_pointer_cast<EchoPlugin>(booted.device.bridge(scene)->plugin("Echo"))->heldCalls();
  };
  EXPECT_EQ(held(0), 1u);
  EXPECT_EQ(held(1), 2u);  // the scene that is not a window scene does not count
  // The end line covers the calls of all scenes in the order they were made. "third" is absent
  // because there is no scene 2 to make it on.
  EXPECT_EQ(booted.lines().back(), R"({"t":0,"end":{"unanswered":["first","second","again"]}})");
  EXPECT_NE(booted.transcript.str().find(R"({"line":4,"message":"there is no window scene 2 with a bridge"})"), std::string::npos);
}

TEST(ScenarioRunner, AutopilotWorkRunsOnlyWhileItsAreaIsOn) {
  ActionTable table = makeActionTable();
  int installs = 0;
  table.addAutopilot(DeviceAutopilot{"test", "says so a second after test.start", [&installs](Device&) { ++installs; }});
  table.add(DeviceAction{"test.start", "", "starts autopilot work", [](Device& device, const json&) {
                           device.scheduleAutopilot("test", seconds(1), [] { SystemLog::write("autopilot ran"); });
                         }});
  BootedDevice booted(Clock::Kind::Virtual, std::move(table));
  EXPECT_EQ(installs, 1);
  const Lines transcript = booted.run(R"({"device": "test.start"}
{"wait": 1}
{"device": "test.start"}
{"device": "device.autopilot", "area": "test", "on": false}
{"wait": 1}
{"device": "device.autopilot", "area": "all", "on": true}
{"device": "test.start"}
{"wait": 1}
{"device": "device.autopilot", "area": "all", "on": false}
{"device": "test.start"}
{"wait": 1}
{"device": "device.autopilot", "area": "test", "on": true}
{"device": "test.start"}
{"wait": 1}
{"device": "device.autopilot", "area": "tset", "on": false}
{"device": "device.autopilot", "area": "test", "on": "no"}
)");
  EXPECT_EQ(transcript, (Lines{
                            R"j({"t":0,"stdout":"launched"})j",
                            R"j({"t":1,"log":"autopilot ran"})j",
                            R"j({"t":3,"log":"autopilot ran"})j",
                            R"j({"t":5,"log":"autopilot ran"})j",
                            R"j({"t":5,"error":{"line":15,"message":"no autopilot for area \"tset\" (areas with one: \"ads\", \"banner\", \"consent\", \"native\", \"test\", \"tracking\", \"all\" is always taken)"}})j",
                            R"j({"t":5,"error":{"line":16,"message":"field \"on\" must be true or false"}})j",
                            R"j({"t":5,"end":{"unanswered":[]}})j",
                        }));
}

TEST(ScenarioRunner, AutopilotWorkCanBeScheduledFromAnyThread) {
  ActionTable table = makeActionTable();
  table.addAutopilot(DeviceAutopilot{"test", "says so a second after test.start", [](Device&) {}});
  table.add(DeviceAction{"test.start", "", "starts autopilot work off the main thread", [](Device& device, const json&) {
                           // The block runs on a background thread, so scheduleAutopilot is called
                           // off the main thread, while the work it schedules must still run on
                           // the main one. The device is captured by reference and has to outlive
                           // the block.
                           DispatchQueue::global().async([&device] {
                             device.scheduleAutopilot("test", seconds(1), [] {
                               SystemLog::write(NSThread::isMainThread() ? "ran on the main thread" : "ran off it");
                             });
                           });
                         }});
  BootedDevice booted(Clock::Kind::Virtual, std::move(table));
  const Lines transcript = booted.run(R"({"device": "test.start"}
{"wait": 1}
)");
  // The log at 1 also shows that the background block had finished before the wait moved the time:
  // scheduled any later, the work would fall due after 1 and not run.
  EXPECT_EQ(transcript, (Lines{
                            R"j({"t":0,"stdout":"launched"})j",
                            R"j({"t":1,"log":"ran on the main thread"})j",
                            R"j({"t":1,"end":{"unanswered":[]}})j",
                        }));
}

TEST(ScenarioRunner, ActionErrorsBecomeErrorLines) {
  ActionTable table = makeActionTable();
  // Two sources of errors are covered: requiredInteger throws for a field that is missing, not an
  // integer or too large, and the action throws its own ScenarioError. Both leave before the log
  // is written, so the last line alone reaches it.
  table.add(DeviceAction{"test.needs", "n (integer)", "needs an integer", [](Device&, const json& line) {
                           if (requiredInteger(line, "n") < 0) throw ScenarioError("n must not be negative");
                           SystemLog::write("n is fine");
                         }});
  BootedDevice booted(Clock::Kind::Virtual, std::move(table));
  // 18446744073709551615 is the largest unsigned 64-bit number. Turned into a signed one it would
  // become -1 and be reported as negative, so it needs its own message.
  const Lines transcript = booted.run(R"({"device": "test.needs"}
{"device": "test.needs", "n": 1.5}
{"device": "test.needs", "n": -1}
{"device": "test.needs", "n": 18446744073709551615}
{"device": "test.needs", "n": 2}
)");
  EXPECT_EQ(transcript, (Lines{
                            R"j({"t":0,"stdout":"launched"})j",
                            R"j({"t":0,"error":{"line":1,"message":"missing field \"n\" (integer)"}})j",
                            R"j({"t":0,"error":{"line":2,"message":"field \"n\" must be an integer"}})j",
                            R"j({"t":0,"error":{"line":3,"message":"n must not be negative"}})j",
                            R"j({"t":0,"error":{"line":4,"message":"field \"n\" is too large (at most 9223372036854775807)"}})j",
                            R"j({"t":0,"log":"n is fine"})j",
                            R"j({"t":0,"end":{"unanswered":[]}})j",
                        }));
}

namespace {

// Input that arrives in pieces: each read asks `next` for the next piece (none: the input ends),
// so a test can hold a line back until the device has done something.
class PiecewiseInput : public std::streambuf {
 public:
  explicit PiecewiseInput(std::function<std::optional<std::string>()> next) : next_(std::move(next)) {}

 protected:
  // The stream calls this when the characters it has are used up, so replacing the buffer loses
  // nothing unread. next_ may block, and the reader then blocks with it. A piece must not be
  // empty, because its first character is returned. to_int_type keeps a character such as 0xFF
  // from being mistaken for the end of the input.
  int_type underflow() override {
    auto piece = next_();
    if (!piece) return traits_type::eof();
    buffer_ = std::move(*piece);
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    return traits_type::to_int_type(buffer_.front());
  }

 private:
  std::function<std::optional<std::string>()> next_;
  // Owns the characters that the stream's read pointers point into, so it may change only in
  // underflow.
  std::string buffer_;
};

}  // namespace

TEST(ScenarioRunner, RealClockKeepsTimersFiringWhileTheNextLineIsAwaited) {
  BootedDevice booted(Clock::Kind::Real);
  std::mutex mutex;
  std::condition_variable answered;
  bool laterAnswered = false;
  // Tells the input below that l1 has its answer. The kind is tested first, so "answer" is looked
  // up just in records that have it. The flag is set under the mutex, so the waiting side can't
  // miss the change between its test and its sleep.
  booted.context.recorder().addListener([&](const Record& record) {
    if (record.kind != "answer" || record.line["answer"] != "l1") return;
    std::lock_guard lock(mutex);
    laterAnswered = true;
    answered.notify_all();
  });
  int piece = 0;
  bool answeredBeforeNextLine = false;
  PiecewiseInput pieces([&]() -> std::optional<std::string> {
    switch (piece++) {
      case 0:
        return std::string(R"({"call": "Echo.later", "id": "l1", "options": {"seconds": 0.02}})") + "\n";
      case 1: {
        // Only a timer firing on the main thread while this line is held back can answer l1.
        std::unique_lock lock(mutex);
        // Returns the flag's value, at once if l1 is already answered, or false after 30 seconds.
        // A device whose timers stand still while it reads thus fails the test instead of hanging
        // it.
        answeredBeforeNextLine = answered.wait_for(lock, std::chrono::seconds(30), [&] { return laterAnswered; });
        return std::string(R"({"call": "Echo.empty", "id": "x"})") + "\n" + R"({"wait": 0.01})" + "\n";
      }
      default:
        return std::nullopt;
    }
  });
  std::istream input(&pieces);
  // The runner is used directly because the input is a stream that blocks. run() comes back after
  // the last piece, so the flag below is final.
  ScenarioRunner(booted.device, booted.actions).run(input);
  EXPECT_TRUE(answeredBeforeNextLine);
  // Real times differ from run to run, so the value of "t" is left out: each line is reduced to
  // its first key, its second key and that key's value.
  std::vector<std::string> kinds;
  for (const auto& line : booted.lines()) {
    const json j = json::parse(line);
    // This counts on json keeping keys in the order of the text, with "t" first, and on each line
    // having at least two fields.
    kinds.push_back(j.begin().key() + " " + std::next(j.begin()).key() + " " + std::next(j.begin()).value().dump());
  }
  EXPECT_EQ(kinds, (Lines{R"(t stdout "launched")", R"(t answer "l1")", R"(t answer "x")", R"(t end {"unanswered":[]})"}));
}

TEST(ScenarioRunner, ACallsLineInvokesEveryCallBeforeTheMainQueueRuns) {
  BootedDevice booted;
  // Each ping answers in a main-queue hop; "empty" answers on the calling thread. All three are
  // invoked before any hop runs, so the calling-thread answer comes first and the hops keep the
  // list's order; a bad member sends none of its line's calls.
  const Lines transcript = booted.run(R"({"calls": [{"call": "Echo.ping", "id": "p1", "options": {"n": 1}}, {"call": "Echo.empty", "id": "e"}, {"call": "Echo.ping", "id": "p2", "options": {"n": 2}}]}
{"calls": [{"call": "Echo.empty", "id": "x"}, {"call": "Echo.empty", "scene": 3}]}
{"calls": [{"call": "Echo.empty"}, {"call": "Echo.empty"}]}
)");
  EXPECT_EQ(transcript, (Lines{
                            R"j({"t":0,"stdout":"launched"})j",
                            R"j({"t":0,"answer":"e","resolve":null})j",
                            R"j({"t":0,"event":"Echo.pinged","data":{"n":1}})j",
                            R"j({"t":0,"answer":"p1","resolve":null})j",
                            R"j({"t":0,"event":"Echo.pinged","data":{"n":2}})j",
                            R"j({"t":0,"answer":"p2","resolve":null})j",
                            R"j({"t":0,"error":{"line":2,"message":"there is no window scene 3 with a bridge"}})j",
                            R"j({"t":0,"answer":"line 3.1","resolve":null})j",
                            R"j({"t":0,"answer":"line 3.2","resolve":null})j",
                            R"j({"t":0,"end":{"unanswered":[]}})j",
                        }));
}
