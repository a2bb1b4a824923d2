/*
 * Checks how HostOptions::parse turns an argument list into options or into an error text, and
 * which clock clockFor then picks. A wrong list gives a false result and fills the error string
 * passed in, and a right one gives the options. The clock is settled in a second step, because it
 * depends on the options and on whether there is a terminal.
 */
#include <gtest/gtest.h>

#include "sim/HostOptions.h"

using Args = std::vector<std::string>;

TEST(HostOptions, WrongCommandLinesSayWhatIsWrong) {
  struct Case {
    Args args;
    const char* error;
  };
  const Case cases[] = {
      {{"--scenario"}, "--scenario needs a file name"},
      {{"--scenario", ""}, "--scenario needs a file name"},
      {{"--transcript"}, "--transcript needs a file name"},
      {{"--scenario", "a", "--scenario", "b"}, "--scenario is given twice"},
      {{"--clock"}, "--clock needs virtual or real"},
      {{"--clock", "fast"}, "--clock needs virtual or real, not \"fast\""},
      {{"--clock", "real", "--clock", "real"}, "--clock is given twice"},
      {{"--prety"}, "unknown option \"--prety\""},
      {{"-x"}, "unknown option \"-x\""},
      {{"demo.jsonl"}, "unexpected argument \"demo.jsonl\" (a scenario file goes after --scenario)"},
  };
  // The error string is new in each round, so a message left by an earlier row can't pass for this
  // one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    std::string error;
    EXPECT_FALSE(HostOptions::parse(c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(HostOptions, ReadsEveryOption) {
  std::string error;
  const auto options = HostOptions::parse({"--pretty", "--scenario", "s.jsonl", "--transcript", "t.jsonl", "--clock", "real"}, error);
  // Stops here on a failed parse, since the lines below read through the result.
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->scenario, "s.jsonl");
  EXPECT_EQ(options->transcript, "t.jsonl");
  EXPECT_EQ(options->clock, Clock::Kind::Real);
  EXPECT_TRUE(options->pretty);
  EXPECT_FALSE(options->help);
  EXPECT_TRUE(HostOptions::parse({"--help"}, error)->help);
  EXPECT_TRUE(HostOptions::parse({"-h"}, error)->help);
}

TEST(HostOptions, ClockDefaultsToRealOnlyForATerminal) {
  std::string error;
  const auto none = *HostOptions::parse({}, error);
  EXPECT_EQ(none.clockFor(true), Clock::Kind::Real);
  EXPECT_EQ(none.clockFor(false), Clock::Kind::Virtual);
  // A scenario file alone makes the clock virtual, even with a terminal.
  const auto file = *HostOptions::parse({"--scenario", "s.jsonl"}, error);
  EXPECT_EQ(file.clockFor(true), Clock::Kind::Virtual);
  const auto chosen = *HostOptions::parse({"--clock", "virtual"}, error);
  EXPECT_EQ(chosen.clockFor(true), Clock::Kind::Virtual);
  // An explicit --clock wins over both the scenario file and the missing terminal.
  const auto real = *HostOptions::parse({"--scenario", "s.jsonl", "--clock", "real"}, error);
  EXPECT_EQ(real.clockFor(false), Clock::Kind::Real);
}
