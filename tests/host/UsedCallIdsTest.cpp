#include "sim/UsedCallIds.h"

#include <gtest/gtest.h>

namespace {

// Ids taken in order, each by its line; then ids asked about and the line that holds each (0: free).
struct Case {
  const char* what;
  std::vector<std::pair<std::string, std::size_t>> taken;
  std::vector<std::pair<std::string, std::size_t>> asked;
};

TEST(UsedCallIds, AnIdUsedOnceIsTakenWhateverItsFormAndOnlyThatExactText) {
  const std::vector<Case> cases{
      {"a line's default id", {{"line 3", 3}}, {{"line 3", 3}, {"line 4", 0}, {"line 2", 0}}},
      {"a default id given explicitly by an earlier line", {{"line 9", 2}}, {{"line 9", 2}, {"line 2", 0}}},
      {"default ids of far-apart lines", {{"line 1", 1}, {"line 1000000", 1000000}}, {{"line 1", 1}, {"line 1000000", 1000000}, {"line 999999", 0}}},
      {"texts close to a default id are other ids",
       {{"line 5", 5}},
       {{"line 05", 0}, {"line 5 ", 0}, {" line 5", 0}, {"line +5", 0}, {"Line 5", 0}, {"line 5.0", 0}, {"line", 0}, {"line ", 0}}},
      {"those texts are ids of their own", {{"line 05", 5}, {"line 0", 6}, {"line -1", 7}}, {{"line 05", 5}, {"line 0", 6}, {"line -1", 7}, {"line 5", 0}}},
      {"a number too big for a line", {{"line 99999999999999999999999", 4}}, {{"line 99999999999999999999999", 4}}},
      {"any other id", {{"x", 1}, {"", 2}}, {{"x", 1}, {"", 2}, {"y", 0}}},
  };
  for (const auto& c : cases) {
    UsedCallIds ids;
    for (const auto& [id, line] : c.taken) ids.take(id, line);
    for (const auto& [id, line] : c.asked) {
      const auto taken = ids.takenBy(id);
      if (line == 0)
        EXPECT_FALSE(taken) << c.what << ": \"" << id << "\"";
      else
        EXPECT_EQ(taken, line) << c.what << ": \"" << id << "\"";
    }
  }
}

}  // namespace
