#pragma once
// The ids of the calls a scenario made that may still be unanswered, each with the line that made
// its call. An id is taken while its call waits for its answer; once the call is answered (or was
// never made, as when its line's scene had no bridge) the id is free again, and a later call may
// use it. So the book holds about what the end line would still list, however long the run.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

class UsedCallIds {
 public:
  // Whether the call made under an id is still unanswered. Without it every call counts as
  // unanswered for good, and an id once used is never free again.
  using Unanswered = std::function<bool(const std::string& id)>;

  explicit UsedCallIds(Unanswered unanswered = nullptr) : unanswered_(std::move(unanswered)) {}

  // The line whose call holds this id; none when the id is free.
  std::optional<std::size_t> takenBy(const std::string& id) const;
  void take(const std::string& id, std::size_t line);

  // Forgets the ids whose calls are answered. It asks about every id only once the book has doubled
  // since it last did, so its cost per call stays constant. Call it only while every id taken has
  // had its call made (between lines), or it would free the id of a call about to be made.
  void forgetAnswered();

  // How many ids the book keeps, answered ones not forgotten yet included.
  std::size_t size() const { return lines_.size(); }

 private:
  bool free(const std::string& id) const { return unanswered_ && !unanswered_(id); }

  Unanswered unanswered_;
  std::unordered_map<std::string, std::size_t> lines_;  // id -> the line that made its call
  std::size_t nextSweep_ = 64;                          // size of lines_ that makes forgetAnswered look
};
