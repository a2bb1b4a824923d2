// The scenario line reader on any text: every line gives an entry numbered in order, a bad line a
// message, a call an object of options and a well-formed name, a wait a duration in range.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "sim/ActionTable.h"
#include "sim/ScenarioReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ActionTable actions = makeActionTable();
  ScenarioReader reader(actions);
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::size_t expected = 0;
  for (;;) {
    const auto end = rest.find('\n');
    const ScenarioLine entry = reader.read(rest.substr(0, end));
    fuzzCheck(entry.number == ++expected, "lines numbered out of order");
    if (const auto* bad = std::get_if<ScenarioLine::Bad>(&entry.what)) fuzzCheck(!bad->message.empty(), "a bad line without a message");
    if (const auto* call = std::get_if<ScenarioLine::Call>(&entry.what)) {
      fuzzCheck(call->options.is_object(), "call options that are not an object");
      fuzzCheck(!call->plugin.empty() && !call->method.empty() && !call->id.empty(), "a call without plugin, method or id");
    }
    if (const auto* wait = std::get_if<ScenarioLine::Wait>(&entry.what))
      fuzzCheck(wait->duration >= Duration::zero() && wait->duration <= seconds(ScenarioReader::maxWait), "a wait out of range");
    if (const auto* action = std::get_if<ScenarioLine::Action>(&entry.what)) fuzzCheck(action->action != nullptr, "an action without its entry");
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return 0;
}
