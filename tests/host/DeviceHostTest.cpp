/*
 * Runs the device host's main function inside the test process and checks its exit status, output
 * and error text. runHost feeds it arguments and input through string streams, so no process is
 * started and nothing reaches the real console. Expected transcripts are compared whole, which
 * also fixes the order of their records. Scenario and transcript files go to the temporary
 * directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "sim/DeviceHost.h"
#include "tests/host/TestAppDelegate.h"

namespace {

struct HostRun {
  int status;
  std::string out;
  std::string err;
};

// args holds the options only, without a program name; an empty list makes the host read the
// scenario from input and write the transcript to out.
HostRun runHost(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = DeviceHost::main(args, TestAppDelegate::cls(), in, false, out, err);
  return HostRun{status, out.str(), err.str()};
}

// The process id keeps test processes that run side by side from using each other's files.
std::filesystem::path tempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("vostrane-host-" + std::to_string(getpid()) + "-" + name);
}

// A file that cannot be opened reads as empty text, so a missing transcript shows up as a failed
// comparison.
std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(DeviceHost, RunsStandardInputIntoStandardOutput) {
  // One call yields several records: the log line, the app's printed text, then the answer to id
  // "p". The end record lists no unanswered call because "p" was resolved.
  const HostRun run = runHost({}, R"({"call": "Echo.print", "id": "p", "options": {"text": "hello"}})" "\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, R"({"t":0,"stdout":"launched"}
{"t":0,"log":"log: hello"}
{"t":0,"stdout":"hello"}
{"t":0,"answer":"p","resolve":null}
{"t":0,"end":{"unanswered":[]}}
)");
}

TEST(DeviceHost, WithATranscriptFileTheAppsStandardOutputStaysPlain) {
  const auto scenario = tempPath("scenario.jsonl");
  const auto transcript = tempPath("transcript.txt");
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before the host opens it.
  std::ofstream(scenario) << R"({"call": "Echo.print", "id": "p", "options": {"text": "hello"}})" << "\n{\"wait\": 2}\n";
  const HostRun run = runHost({"--scenario", scenario.string(), "--transcript", transcript.string(), "--pretty"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "launched\nhello\n");
  // The wait of 2 moves only the end line, from 0.000 to 2.000; the records of the call before it
  // stay at 0.
  EXPECT_EQ(slurp(transcript), R"(     0.000  stdout             launched
     0.000  log                log: hello
     0.000  stdout             hello
     0.000  answer             p  resolve null
     2.000  end                unanswered: none
)");
  std::filesystem::remove(scenario);
  std::filesystem::remove(transcript);
}

TEST(DeviceHost, ExitStatusIsNonZeroOnlyForAWrongCommandLineOrFile) {
  // A wrong command line gives 2 and a file that cannot be used gives 1, so a caller can tell them
  // apart. Nothing is written to out in this case.
  const HostRun wrong = runHost({"--clock", "slow"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_NE(wrong.err.find("vostrane: --clock needs virtual or real, not \"slow\"\nusage: vostrane"), std::string::npos);

  const HostRun missing = runHost({"--scenario", "/nonexistent/scenario.jsonl"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "vostrane: cannot read the scenario \"/nonexistent/scenario.jsonl\": No such file or directory\n");

  // The path exists, so this cannot be reported as a missing file and has its own message.
  const HostRun directory = runHost({"--scenario", std::filesystem::temp_directory_path().string()});
  EXPECT_EQ(directory.status, 1);
  EXPECT_NE(directory.err.find("it is a directory"), std::string::npos);

  const HostRun unwritable = runHost({"--transcript", "/nonexistent/transcript.jsonl"});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("cannot write the transcript"), std::string::npos);

  // Bad scenario lines are the transcript's business, not the exit status's.
  const HostRun bad = runHost({}, "nonsense\n");
  EXPECT_EQ(bad.status, 0);
  // Lines count from 1, and the error appears as a record in the transcript.
  EXPECT_NE(bad.out.find(R"("error":{"line":1)"), std::string::npos);
}

TEST(DeviceHost, HelpListsEveryDeviceActionAndAutopilot) {
  ActionTable table = makeActionTable();
  // Added to this table alone, so the help text has an autopilot whose exact line is known.
  table.addAutopilot(DeviceAutopilot{"test", "plays the test area's part", [](Device&) {}});
  const std::string help = DeviceHost::help(table);
  for (const DeviceAction* action : table.all()) {
    // The indent and the line end are part of the search, so a name that merely begins another
    // name is not taken for it.
    EXPECT_NE(help.find("  " + action->name + "\n"), std::string::npos) << action->name;
    EXPECT_NE(help.find(action->help), std::string::npos) << action->name;
    EXPECT_NE(help.find(action->fields), std::string::npos) << action->name;
  }
  EXPECT_NE(help.find("  test: plays the test area's part\n"), std::string::npos);
  EXPECT_NE(help.find("README.md"), std::string::npos);

  const HostRun run = runHost({"--help"});
  EXPECT_EQ(run.status, 0);
  // Compared with a fresh table, because the autopilot added above is not part of what the host
  // builds for itself.
  EXPECT_EQ(run.out, DeviceHost::help(makeActionTable()));
}
