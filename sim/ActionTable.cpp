#include "sim/ActionTable.h"

#include <cstdint>

// A second action with the same name replaces the first, its set-up flag included.
void ActionTable::add(DeviceAction action) {
  const std::string name = action.name;
  actions_[name] = std::move(action);
}

void ActionTable::markSetUp(const std::vector<std::string>& names) {
  for (const auto& name : names) {
    auto it = actions_.find(name);
    if (it == actions_.end()) throw std::logic_error("no device action \"" + name + "\" to mark as set-up");
    it->second.setUp = true;
  }
}

const DeviceAction* ActionTable::find(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : &it->second;
}

std::vector<const DeviceAction*> ActionTable::all() const {
  std::vector<const DeviceAction*> out;
  for (const auto& [name, action] : actions_) out.push_back(&action);
  return out;
}

void ActionTable::addAutopilot(DeviceAutopilot autopilot) { autopilots_.push_back(std::move(autopilot)); }

namespace {
// The result refers into line and must not outlive it; type only goes into the message. A field
// that is present but null counts as found and is left to the caller's type check.
const json& field(const json& line, const std::string& name, const char* type) {
  auto it = line.find(name);
  if (it == line.end()) throw ScenarioError("missing field \"" + name + "\" (" + type + ")");
  return *it;
}
}  // namespace

std::string requiredString(const json& line, const std::string& name) {
  const json& v = field(line, name, "string");
  if (!v.is_string()) throw ScenarioError("field \"" + name + "\" must be a string");
  return v.get<std::string>();
}

double requiredNumber(const json& line, const std::string& name) {
  const json& v = field(line, name, "number");
  if (!v.is_number()) throw ScenarioError("field \"" + name + "\" must be a number");
  return v.get<double>();
}

std::int64_t requiredInteger(const json& line, const std::string& name) {
  const json& v = field(line, name, "integer");
  if (!v.is_number_integer()) throw ScenarioError("field \"" + name + "\" must be an integer");
  // The parser stores non-negative integers as unsigned, so 9223372036854775808 passes the check
  // above but would not fit the signed result below.
  if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
    throw ScenarioError("field \"" + name + "\" is too large (at most 9223372036854775807)");
  return v.get<std::int64_t>();
}

bool requiredBool(const json& line, const std::string& name) {
  const json& v = field(line, name, "boolean");
  if (!v.is_boolean()) throw ScenarioError("field \"" + name + "\" must be true or false");
  return v.get<bool>();
}

std::optional<std::string> optionalString(const json& line, const std::string& name) {
  // Only an absent field gives none; one that is null or of another type still throws.
  if (!line.contains(name)) return std::nullopt;
  return requiredString(line, name);
}

std::optional<std::int64_t> optionalInteger(const json& line, const std::string& name) {
  if (!line.contains(name)) return std::nullopt;
  return requiredInteger(line, name);
}

std::optional<double> optionalNumber(const json& line, const std::string& name) {
  if (!line.contains(name)) return std::nullopt;
  return requiredNumber(line, name);
}

std::optional<bool> optionalBool(const json& line, const std::string& name) {
  if (!line.contains(name)) return std::nullopt;
  return requiredBool(line, name);
}

ActionTable makeActionTable() {
  ActionTable table;
  addPageActions(table);
  addAppActions(table);
  addAudioActions(table);
  addAppleActions(table);
  addGoogleActions(table);
  addAdsActions(table);
  addConsentActions(table);
  addNativeActions(table);
  addScreenActions(table);
  addHostActions(table);
  addRuntimeActions(table);
  table.markSetUp({"audio.failActivation", "audio.failCategory", "device.autopilot", "device.platformLines", "net.mapHost", "net.startOAuthServer",
                   "net.trustCA", "random.fail", "tracking.setStatus", "web.refuseStart"});
  return table;
}
