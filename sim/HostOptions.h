#pragma once
// The device host's command line: where the scenario comes from, where the transcript goes, which
// clock the device runs on, and how the transcript is written.
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/Clock.h"

struct HostOptions {
  std::optional<std::string> scenario;    // none: standard input
  std::optional<std::string> transcript;  // none: standard output
  std::optional<Clock::Kind> clock;       // none: the default for the input (see clockFor)
  bool pretty = false;
  bool platformLines = false;  // "platform" lines: what the system asked of the platform
  bool help = false;

  // The clock the device runs on: the one asked for, else virtual for a scenario file or piped
  // input (one input, one transcript) and real for a person typing at a terminal.
  Clock::Kind clockFor(bool inputIsTerminal) const;

  // Parses the arguments that follow the program name; none, with what is wrong in `error`, when
  // the command line is wrong.
  static std::optional<HostOptions> parse(const std::vector<std::string>& args, std::string& error);
  static std::string usage();
};
