// Runs the built app on every scenario file that has an expected transcript next to it
// (scenarios/NAME.jsonl and scenarios/NAME.expected.jsonl) and compares them line by line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::filesystem::path scenarios = std::filesystem::path(VOSTRANE_SOURCE_DIR) / "scenarios";
const std::string expectedSuffix = ".expected.jsonl";

std::vector<std::string> scenarioNames() {
  std::vector<std::string> names;
  // directory_iterator would throw on a missing directory; the empty list makes the test fail with
  // its own message instead.
  if (!std::filesystem::is_directory(scenarios)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(scenarios)) {
    const std::string file = entry.path().filename().string();
    // The size is compared first because the subtraction after it would wrap around for a shorter
    // name. A file called just ".expected.jsonl" is dropped too, as its scenario name would be
    // empty.
    if (file.size() <= expectedSuffix.size() || file.compare(file.size() - expectedSuffix.size(), expectedSuffix.size(), expectedSuffix) != 0)
      continue;
    // "demo.expected.jsonl" gives "demo", which is taken if "demo.jsonl" exists as well.
    const std::string name = file.substr(0, file.size() - expectedSuffix.size());
    if (std::filesystem::exists(scenarios / (name + ".jsonl"))) names.push_back(name);
  }
  // A directory is listed in no fixed order; sorting makes runs and their failure reports
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// A newline at the end adds no empty last line, so two texts that differ in just that newline
// compare as equal.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string quoted(const std::filesystem::path& path) {
  std::string out = "'";
  // Nothing can be escaped inside single quotes in a shell, so a quote closes the string, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (char c : path.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The app's transcript of a scenario, and its exit status.
std::pair<std::vector<std::string>, int> runApp(const std::filesystem::path& scenario) {
  const std::string command = quoted(std::filesystem::path(VOSTRANE_BIN_DIR) / "vostrane") + " --scenario " + quoted(scenario);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {{}, -1};
  std::string text;
  char buffer[4096];
  // Reads until the app closes its output, so a transcript longer than the buffer is put together
  // from several reads.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  // The status is what pclose returns, 0 for an app that exited with 0; -1 above stands for a pipe
  // that could not be opened.
  return {split(text), pclose(pipe)};
}

// A line diff: "  " both, "- " expected only, "+ " actual only.
std::string diff(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  const std::size_t n = expected.size(), m = actual.size();
  // common[i][j] is the length of the longest common subsequence of expected from i on and actual
  // from j on. The extra row and column stay 0 and stand for a list that is used up, so the
  // filling runs from the end backwards.
  std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      common[i][j] = expected[i] == actual[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::string out;
  std::size_t i = 0, j = 0;
  // Walks forward and drops the line whose loss keeps the longer common rest. On a tie the
  // expected line goes first, so a changed line shows as "- " followed by "+ ".
  while (i < n || j < m) {
    if (i < n && j < m && expected[i] == actual[j]) {
      out += "  " + expected[i++] + "\n";
      ++j;
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      out += "- " + expected[i++] + "\n";
    } else {
      out += "+ " + actual[j++] + "\n";
    }
  }
  return out;
}

}  // namespace

// One test over every file, found when it runs: a scenario added without a rebuild is still run.
TEST(ScenarioFiles, GiveTheirExpectedTranscripts) {
  const auto names = scenarioNames();
  // Without this, a wrong directory would leave the loop with nothing to compare and the test
  // would pass.
  ASSERT_FALSE(names.empty()) << "no scenario with an expected transcript in " << scenarios;
  for (const auto& name : names) {
    std::ifstream expectedFile(scenarios / (name + expectedSuffix));
    std::ostringstream expectedText;
    expectedText << expectedFile.rdbuf();
    const auto expected = split(expectedText.str());
    const auto [actual, status] = runApp(scenarios / (name + ".jsonl"));
    EXPECT_EQ(status, 0) << "scenarios/" << name << ".jsonl";
    EXPECT_TRUE(expected == actual) << "scenarios/" << name << ".jsonl: the transcript differs from " << name
                                    << expectedSuffix << " (- expected, + actual):\n"
                                    << diff(expected, actual);
  }
}

TEST(ScenarioFiles, DiffShowsWhatIsMissingAndWhatIsNew) {
  // At "b" against "x" both ways keep one common line ("c"), so the tie puts "- b" first; then
  // dropping "x" keeps "c" and dropping "c" keeps nothing, so "+ x" follows. "d" is left over at
  // the end.
  EXPECT_EQ(diff({"a", "b", "c"}, {"a", "x", "c", "d"}), "  a\n- b\n+ x\n  c\n+ d\n");
}
