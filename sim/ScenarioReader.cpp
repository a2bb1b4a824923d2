#include "sim/ScenarioReader.h"

#include <cctype>
#include <cmath>
#include <initializer_list>

namespace {

// Checks a line before it is built into a value: what the parser says is wrong with text that is
// not JSON (without throwing), and nesting too deep for the recursive copies and dumps that a
// value goes through on its way to a plugin and into the transcript.
class LineCheck : public nlohmann::json_sax<json> {
 public:
  // Filled in before a callback returns false, which is what makes the parse stop and fail.
  std::string problem;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return deeper(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return --depth_, true; }
  bool start_array(std::size_t) override { return deeper(); }
  bool end_array() override { return --depth_, true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> from "column".
    // "[json.exception.out_of_range.406] number overflow parsing '1e400'" -> what follows the tag.
    problem = ex.what();
    // The two examples above become "not JSON at column 2: syntax error ..." and "not JSON: number
    // overflow parsing '1e400'". The parser's own line number is dropped because it is 1 for every
    // scenario line.
    if (auto column = problem.find("column "); column != std::string::npos) {
      problem = "not JSON at " + problem.substr(column);
    } else {
      if (auto tag = problem.find("] "); tag != std::string::npos) problem.erase(0, tag + 2);
      problem = "not JSON: " + problem;
    }
    return false;
  }

 private:
  bool deeper() {
    // The line's own object is level 1, so 100 levels pass and opening the 101st array or object
    // fails.
    if (++depth_ <= ScenarioReader::maxDepth) return true;
    problem = "nested deeper than " + std::to_string(ScenarioReader::maxDepth) + " levels";
    return false;
  }
  int depth_ = 0;
};

bool isIdentifier(std::string_view s) {
  // The casts matter: the character functions are undefined for a negative char, which a byte
  // outside ASCII can be.
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s.front()))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Catches misspelt names that would otherwise be ignored: "scnee" in a call line is refused with
// the list "call, id, options, scene".
void onlyFields(const json& line, const char* kind, std::initializer_list<const char*> known) {
  for (const auto& [key, value] : line.items()) {
    bool ok = false;
    std::string list;
    for (const char* k : known) {
      ok = ok || key == k;
      list += (list.empty() ? "" : ", ") + std::string(k);
    }
    if (!ok) throw ScenarioError("unknown field \"" + key + "\" in a " + kind + " line (its fields: " + list + ")");
  }
}

// Also drops the carriage return that std::getline leaves on lines ending in CR LF.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

ScenarioLine ScenarioReader::read(std::string_view text) {
  ScenarioLine entry;
  entry.number = ++number_;
  // Every call of the earlier lines has been made by now.
  callIds_.forgetAnswered();
  text = trimmed(text);
  if (text.empty() || text.front() == '#') return entry;

  LineCheck check;
  if (!json::sax_parse(text, &check)) {
    entry.what = ScenarioLine::Bad{check.problem};
    return entry;
  }
  const json line = json::parse(text, nullptr, false);
  if (!line.is_object()) {
    entry.what = ScenarioLine::Bad{"not a JSON object"};
    return entry;
  }
  try {
    // A "calls" line is the group form of a call line.
    const int kinds =
        int(line.contains("call")) + int(line.contains("calls")) + int(line.contains("wait")) + int(line.contains("device"));
    if (kinds != 1)
      throw ScenarioError(std::string(kinds == 0 ? "unknown kind of line" : "more than one kind in a line") +
                          ": a line has one of \"call\", \"wait\" or \"device\"");
    if (line.contains("call")) {
      auto call = readCall(line, "line " + std::to_string(entry.number));
      takeId(call.id, entry.number);
      entry.what = std::move(call);
    } else if (line.contains("calls")) {
      entry.what = readCalls(line, entry.number);
    } else if (line.contains("wait"))
      entry.what = readWait(line);
    else
      entry.what = readAction(line);
  } catch (const ScenarioError& e) {
    entry.what = ScenarioLine::Bad{e.what()};
  }
  return entry;
}

ScenarioLine::Call ScenarioReader::readCall(const json& line, const std::string& defaultId) {
  onlyFields(line, "call", {"call", "id", "options", "scene", "thread"});
  ScenarioLine::Call call;
  const std::string name = requiredString(line, "call");
  const auto dot = name.find('.');
  if (dot == std::string::npos || !isIdentifier(std::string_view(name).substr(0, dot)) ||
      !isIdentifier(std::string_view(name).substr(dot + 1)))
    throw ScenarioError("field \"call\" must be \"Plugin.method\", not \"" + name + "\"");
  call.plugin = name.substr(0, dot);
  call.method = name.substr(dot + 1);

  call.id = optionalString(line, "id").value_or(defaultId);
  if (call.id.empty()) throw ScenarioError("field \"id\" must not be empty");

  call.options = line.contains("options") ? line["options"] : json::object();
  if (!call.options.is_object()) throw ScenarioError("field \"options\" must be an object");

  if (auto scene = optionalInteger(line, "scene")) {
    if (*scene < 0) throw ScenarioError("field \"scene\" must not be negative");
    call.scene = static_cast<std::size_t>(*scene);
  }

  if (auto thread = optionalString(line, "thread")) {
    if (*thread == "main")
      call.thread = CallingThread::Main;
    else if (*thread == "other")
      call.thread = CallingThread::Other;
    else if (*thread != "runtime")
      throw ScenarioError("field \"thread\" must be \"runtime\", \"main\" or \"other\"");
  }

  if (auto used = callIds_.takenBy(call.id)) throw ScenarioError("call id \"" + call.id + "\" is taken by line " + std::to_string(*used));
  return call;
}

// Last, once the whole line is good: only a call that is made takes its id.
void ScenarioReader::takeId(const std::string& id, std::size_t number) { callIds_.take(id, number); }

ScenarioLine::Calls ScenarioReader::readCalls(const json& line, std::size_t number) {
  onlyFields(line, "calls", {"calls"});
  const json& list = line["calls"];
  if (!list.is_array() || list.empty()) throw ScenarioError("field \"calls\" must be a non-empty array of call lines");
  ScenarioLine::Calls calls;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string which = "call " + std::to_string(i + 1) + " of \"calls\": ";
    try {
      if (!list[i].is_object() || !list[i].contains("call")) throw ScenarioError("must be a call line, {\"call\": \"Plugin.method\", ...}");
      auto call = readCall(list[i], "line " + std::to_string(number) + "." + std::to_string(i + 1));
      // The line's ordering holds for the runtime's own calling thread, where its calls go one after another.
      if (call.thread != CallingThread::Runtime) throw ScenarioError("field \"thread\" is not taken by a call of a \"calls\" line");
      for (const auto& earlier : calls.calls)
        if (earlier.id == call.id) throw ScenarioError("call id \"" + call.id + "\" is taken by an earlier call of the line");
      calls.calls.push_back(std::move(call));
    } catch (const ScenarioError& e) {
      throw ScenarioError(which + e.what());
    }
  }
  for (const auto& call : calls.calls) takeId(call.id, number);
  return calls;
}

ScenarioLine::Wait ScenarioReader::readWait(const json& line) {
  onlyFields(line, "wait", {"wait"});
  const double s = requiredNumber(line, "wait");
  // Both ends are allowed: 0 lets no time pass, and 1000000 is the longest wait.
  if (!std::isfinite(s) || s < 0 || s > maxWait)
    throw ScenarioError("field \"wait\" must be from 0 to " + std::to_string(static_cast<long>(maxWait)) + " seconds");
  // Rounded, so that a wait of 0.3 s reaches a timer due at 0.3 s.
  return ScenarioLine::Wait{std::chrono::round<Duration>(std::chrono::duration<double>(s))};
}

ScenarioLine::Action ScenarioReader::readAction(const json& line) {
  const std::string name = requiredString(line, "device");
  const DeviceAction* action = actions_.find(name);
  if (!action) throw ScenarioError("unknown device action \"" + name + "\" (vostrane --help lists them)");
  // The entry points into the action table and carries a copy of the whole line. Its other fields
  // are not checked here, because only the action knows them and reads them when it runs.
  return ScenarioLine::Action{action, line};
}
