#pragma once
// The call ids a scenario has used, each with the line that made its call: exact (an id used once is
// never taken again), and small for long runs. Most calls take their line's default id, "line N" on
// line N; those are one bit each, indexed by N. Every other id is kept as it is.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class UsedCallIds {
 public:
  // The line that made a call with this id; none when the id is free.
  std::optional<std::size_t> takenBy(const std::string& id) const;
  void take(const std::string& id, std::size_t line);

  // The default id of a call on that line.
  static std::string defaultId(std::size_t line) { return "line " + std::to_string(line); }

 private:
  std::vector<bool> ownLine_;  // [N]: "line N" was taken by line N
  std::unordered_map<std::string, std::size_t> others_;
};
