#pragma once
// Runs a scenario on a booted device, line by line: a page call goes to the runtime's calling
// thread, a wait lets device time pass, an action plays the user's or the platform's part, and
// after every line the device runs until idle and the native ads whose
// place on screen changed get a "screen" line each. A bad line is recorded as an error line and the run
// goes on. The last line recorded names the calls that were never answered.
#include <functional>
#include <istream>
#include <string_view>

#include "sim/ActionTable.h"
#include "sim/Device.h"
#include "sim/ScenarioReader.h"

class ScenarioRunner {
 public:
  // A device already launched.
  ScenarioRunner(Device& device, const ActionTable& actions) : device_(device), reader_(actions, unanswered) {}
  // A device not launched yet: set-up actions at the top of the scenario run first, then launch
  // runs before the first other line (or at the end, for a scenario of set-up lines only).
  ScenarioRunner(Device& device, const ActionTable& actions, std::function<void()> launch)
      : device_(device), reader_(actions, unanswered), launch_(std::move(launch)) {}

  // Every line of the input, then the end. On the virtual clock lines are read one after another;
  // on the real clock a reader thread hands them to the main queue, so timers keep firing while
  // the next line is awaited. Main thread only.
  void run(std::istream& input);

  // One line, then run until idle.
  void runLine(std::string_view text);
  // Runs until idle and records the end line.
  void finish();

 private:
  void runInteractive(std::istream& input);
  void play(const ScenarioLine& line);
  void call(const ScenarioLine::Call& call, std::size_t number);
  void calls(const ScenarioLine::Calls& group, std::size_t number);
  void bad(std::size_t number, const std::string& message);
  // Runs until idle, then writes what changed on screen.
  void settle();

  void launchIfNeeded();
  // Whether the call made under the id still waits for its answer: its id stays taken till then.
  static bool unanswered(const std::string& id);

  Device& device_;
  ScenarioReader reader_;
  std::function<void()> launch_;  // empty once the app runs
  // Freed memory goes back to the system after every this many bytes of input: after each huge
  // line, and now and then in a long run of ordinary ones.
  static constexpr std::size_t trimAfter = 64 * 1024;
  std::size_t readSinceTrim_ = 0;
};
