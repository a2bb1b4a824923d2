#pragma once
// Reads scenario lines, one after another, into typed entries: blank and comment lines are skipped,
// every other line must be one JSON object that is a page call, a wait or a device action of the
// table. What is wrong with a bad line is said in its entry; reading goes on with the next one.
#include <string>
#include <string_view>

#include "sim/ActionTable.h"
#include "sim/ScenarioLine.h"
#include "sim/UsedCallIds.h"

class ScenarioReader {
 public:
  // A call line may not use the id of an earlier line's call while that call is unanswered, as
  // `unanswered` tells (by default every call is, for good). Between two reads, every call read is
  // made or dropped.
  explicit ScenarioReader(const ActionTable& actions, UsedCallIds::Unanswered unanswered = nullptr)
      : actions_(actions), callIds_(std::move(unanswered)) {}

  // The next line of the scenario, numbered from 1.
  ScenarioLine read(std::string_view text);

  // The longest wait one line may ask for, in seconds.
  static constexpr double maxWait = 1e6;
  // The deepest nesting of arrays and objects a line may have.
  static constexpr int maxDepth = 100;

 private:
  // A call, its id by default defaultId; takeId then makes the call take it.
  ScenarioLine::Call readCall(const json& line, const std::string& defaultId);
  void takeId(const std::string& id, std::size_t number);
  ScenarioLine::Calls readCalls(const json& line, std::size_t number);
  ScenarioLine::Wait readWait(const json& line);
  ScenarioLine::Action readAction(const json& line);

  const ActionTable& actions_;
  std::size_t number_ = 0;
  UsedCallIds callIds_;
};
