// The plugin call's typed getters over any JSON a runtime could hand over: every getter on every key
// the options have and on keys they lack gives a value of its type or none, never throws; the
// integer getter gives whole numbers only; a second answer is reported, never delivered.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/runtime/PluginCall.h"

namespace {

struct CountingResponder : CallResponder {
  int answers = 0;
  int seconds = 0;
  void answered(const std::string&, const CallAnswer&) override { ++answers; }
  void answeredTwice(const std::string&) override { ++seconds; }
};

void readAll(const PluginCall& call, const std::string& key) {
  const json& options = call.options();
  const auto it = options.find(key);
  const json* value = it == options.end() ? nullptr : &*it;

  const auto text = call.getString(key);
  fuzzCheck(text.has_value() == (value && value->is_string()), "getString on \"" + key + "\"");
  const auto flag = call.getBool(key);
  fuzzCheck(flag.has_value() == (value && value->is_boolean()), "getBool on \"" + key + "\"");
  const auto number = call.getDouble(key);
  fuzzCheck(number.has_value() == (value && value->is_number()), "getDouble on \"" + key + "\"");
  if (const auto whole = call.getInt(key)) {
    fuzzCheck(value && value->is_number(), "getInt on a value that is not a number");
    fuzzCheck(!value->is_number_float() || static_cast<double>(*whole) == value->get<double>(), "getInt on a fraction");
  }
  if (const auto single = call.getFloat(key)) fuzzCheck(number.has_value(), "getFloat without a number");
  fuzzCheck(call.getObject(key).has_value() == (value && value->is_object()), "getObject on \"" + key + "\"");
  fuzzCheck(call.getArray(key).has_value() == (value && value->is_array()), "getArray on \"" + key + "\"");
  if (const auto strings = call.getStringArray(key)) fuzzCheck(value && value->is_array() && strings->size() == value->size(), "getStringArray");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  json options = json::parse(data, data + size, nullptr, false);
  if (options.is_discarded()) return -1;  // not JSON: nothing a runtime hands over
  auto responder = std::make_shared<CountingResponder>();
  PluginCall call("fuzz", "method", options, responder);
  fuzzCheck(call.options().is_object(), "options that are not an object");

  std::vector<std::string> keys = {"adId", "isTesting", "npa", "margin", "volume", "ssv", "testingDevices", ""};
  for (const auto& [key, value] : call.options().items()) keys.push_back(key);
  for (const auto& key : keys) readAll(call, key);

  call.resolve(call.options());
  call.reject("again");
  fuzzCheck(responder->answers == 1 && responder->seconds == 1, "a call answered twice");
  return 0;
}
