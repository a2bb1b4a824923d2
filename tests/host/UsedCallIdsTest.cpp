#include "sim/UsedCallIds.h"

#include <gtest/gtest.h>

#include <set>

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

// With the call log's answer at hand: an id is taken only while its call is unanswered.
TEST(UsedCallIds, AnIdIsTakenOnlyWhileItsCallIsUnanswered) {
  std::set<std::string> unanswered;
  UsedCallIds ids([&](const std::string& id) { return unanswered.count(id) > 0; });
  ids.take("a", 1);
  unanswered.insert("a");
  ids.take("line 2", 2);
  unanswered.insert("line 2");
  EXPECT_EQ(ids.takenBy("a"), 1u);
  EXPECT_EQ(ids.takenBy("line 2"), 2u);

  unanswered.erase("a");
  EXPECT_FALSE(ids.takenBy("a"));
  EXPECT_EQ(ids.takenBy("line 2"), 2u);
  // Used again, it is the new call's.
  ids.take("a", 3);
  unanswered.insert("a");
  EXPECT_EQ(ids.takenBy("a"), 3u);

  // An id taken by a call that was never made is free.
  ids.take("dropped", 4);
  EXPECT_FALSE(ids.takenBy("dropped"));
}

// A long run of answered calls, each with an id of its own, leaves the book small, and the book
// asks about each id a bounded number of times; the calls still unanswered keep their ids.
TEST(UsedCallIds, AnsweredIdsAreForgottenAtAConstantCostPerCall) {
  std::set<std::string> unanswered;
  std::size_t asked = 0;
  UsedCallIds ids([&](const std::string& id) {
    ++asked;
    return unanswered.count(id) > 0;
  });
  constexpr std::size_t calls = 100000;
  for (std::size_t n = 1; n <= calls; ++n) {
    ids.forgetAnswered();
    const std::string id = "p" + std::to_string(n);
    ids.take(id, n);
    if (n % 1000 == 0) unanswered.insert(id);  // one call in a thousand is never answered
  }
  ids.forgetAnswered();
  EXPECT_LE(ids.size(), 2 * unanswered.size() + 64);
  EXPECT_LE(asked, 3 * calls);
  for (const auto& id : unanswered) EXPECT_EQ(ids.takenBy(id), std::stoul(id.substr(1))) << id;
  EXPECT_FALSE(ids.takenBy("p999"));
}

}  // namespace
