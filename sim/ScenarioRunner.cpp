#include "sim/ScenarioRunner.h"

#include <deque>
#include <string>
#include <thread>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/runtime/RuntimeControl.h"
#include "sim/FreedMemory.h"

void ScenarioRunner::run(std::istream& input) {
  if (device_.context().clock().kind() == Clock::Kind::Real) {
    runInteractive(input);
  } else {
    for (std::string line; std::getline(input, line);) runLine(line);
  }
  finish();
}

void ScenarioRunner::runInteractive(std::istream& input) {
  // A person at the device sees the app start at once; set-up lines typed later run as they come.
  launchIfNeeded();
  // Touched on the main thread only: the reader thread hands each line over in a main-queue block.
  std::deque<std::string> lines;
  bool ended = false;
  // Reading blocks, so it has its own thread. The main queue runs blocks in order, so ended is set
  // only after the last line has been pushed.
  std::thread reader([&] {
    for (std::string line; std::getline(input, line);)
      DispatchQueue::main().async([&lines, line] { lines.push_back(line); });
    DispatchQueue::main().async([&ended] { ended = true; });
  });
  auto& loop = device_.context().mainRunLoop();
  for (;;) {
    loop.runUntil([&] { return !lines.empty() || ended; });
    // Lines run here, outside any block, so a wait line's time passes before the next line.
    while (!lines.empty()) {
      const std::string line = std::move(lines.front());
      lines.pop_front();
      runLine(line);
    }
    // The loop above has emptied lines, and none can arrive once ended is set, so nothing typed is
    // lost.
    if (ended) break;
  }
  reader.join();
}

void ScenarioRunner::runLine(std::string_view text) {
  play(reader_.read(text));
  // What the line's values took is freed by now; after much input, its pages go back.
  readSinceTrim_ += text.size();
  if (readSinceTrim_ >= trimAfter) {
    readSinceTrim_ = 0;
    returnFreedMemory();
  }
}

void ScenarioRunner::play(const ScenarioLine& line) {
  auto& loop = device_.context().mainRunLoop();
  if (launch_ && !std::holds_alternative<ScenarioLine::Skip>(line.what)) {
    auto* action = std::get_if<ScenarioLine::Action>(&line.what);
    if (!action || !action->action->setUp) launchIfNeeded();
  }
  if (auto* c = std::get_if<ScenarioLine::Call>(&line.what)) {
    call(*c, line.number);
  } else if (auto* group = std::get_if<ScenarioLine::Calls>(&line.what)) {
    calls(*group, line.number);
  } else if (auto* wait = std::get_if<ScenarioLine::Wait>(&line.what)) {
    loop.advanceBy(wait->duration);
  } else if (auto* action = std::get_if<ScenarioLine::Action>(&line.what)) {
    try {
      action->action->run(device_, action->fields);
    } catch (const ScenarioError& e) {
      bad(line.number, e.what());
    }
  } else if (auto* b = std::get_if<ScenarioLine::Bad>(&line.what)) {
    bad(line.number, b->message);
  }
  settle();
}

void ScenarioRunner::settle() {
  device_.context().mainRunLoop().runUntilIdle();
  // What is on screen now that the line has run its course.
  device_.nativeAdScreen().settle(device_.context().recorder());
}

void ScenarioRunner::call(const ScenarioLine::Call& call, std::size_t number) {
  auto bridge = device_.bridge(call.scene);
  if (!bridge) {
    bad(number, "there is no window scene " + std::to_string(call.scene) + " with a bridge");
    return;
  }
  RuntimeControl::dispatch(bridge, call.plugin, call.method, call.id, call.options, call.thread);
}

void ScenarioRunner::calls(const ScenarioLine::Calls& group, std::size_t number) {
  // All or none: a call whose scene has no bridge makes the whole line bad.
  for (const auto& c : group.calls)
    if (!device_.bridge(c.scene)) return bad(number, "there is no window scene " + std::to_string(c.scene) + " with a bridge");
  for (const auto& c : group.calls) call(c, number);
  // Every call is invoked, one after another, before the main queue runs a block: their first
  // hops wait there side by side, in the order of the list.
  RuntimeControl::waitUntilInvoked();
}

void ScenarioRunner::bad(std::size_t number, const std::string& message) {
  device_.context().recorder().record("error", json{{"error", json{{"line", number}, {"message", message}}}});
}

void ScenarioRunner::launchIfNeeded() {
  if (!launch_) return;
  auto launch = std::move(launch_);
  // Cleared before the call, since a moved-from std::function may still hold something; a nested
  // launchIfNeeded then does nothing.
  launch_ = nullptr;
  launch();
}

bool ScenarioRunner::unanswered(const std::string& id) { return RuntimeControl::callLog().isUnanswered(id); }

void ScenarioRunner::finish() {
  launchIfNeeded();
  settle();
  json ids = json::array();
  for (const auto& id : RuntimeControl::callLog().unanswered()) ids.push_back(id);
  device_.context().recorder().record("end", json{{"end", json{{"unanswered", ids}}}});
}
