#pragma once
// The system log and the process's standard output, as sinks the control face can read. Lines are
// plain text: nothing in them is ever read as a format.
#include <string_view>

struct SystemLog {
  static void write(std::string_view line);
};

struct StandardOutput {
  // One line, as a print of the line would write it (the newline is the line's end).
  static void printLine(std::string_view line);
};
