#pragma once
// What a finished transcript must never show, whatever the scenario did: a line that is not a JSON
// object with its time and one kind, a call answered twice (an answer line twice, or the error line
// the runtime writes for a second answer), or an end line that is missing, repeated or not last.
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/JSON.h"

inline std::vector<std::string> transcriptFaults(const std::vector<std::string>& lines) {
  std::vector<std::string> faults;
  std::set<std::string> answered;
  std::size_t ends = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    const json line = json::parse(lines[i], nullptr, false);
    if (!line.is_object() || !line.contains("t") || !line["t"].is_number() || line.size() < 2) {
      faults.push_back(where + "not a transcript line: " + lines[i]);
      continue;
    }
    if (line.contains("answer")) {
      const std::string id = line["answer"].is_string() ? line["answer"].get<std::string>() : line["answer"].dump();
      if (!answered.insert(id).second) faults.push_back(where + "call \"" + id + "\" answered a second time");
    }
    if (line.contains("error") && line["error"].is_object() && line["error"].contains("call"))
      faults.push_back(where + "a call answered twice: " + lines[i]);
    if (line.contains("end")) {
      ++ends;
      if (i + 1 != lines.size()) faults.push_back(where + "the end line is not the last");
    }
  }
  if (ends != 1) faults.push_back(std::to_string(ends) + " end lines, not one");
  return faults;
}
