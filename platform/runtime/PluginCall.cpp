/*
 * Reads a call's options by key and type, and passes its one answer to the responder. The getters
 * look the key up through find() and check the JSON type before converting, so a wrong type gives
 * none instead of an exception. resolve() and reject() only build a CallAnswer; answer() decides
 * whether it is delivered.
 */
#include "platform/runtime/PluginCall.h"

#include <cmath>
#include <limits>

PluginCall::PluginCall(std::string callbackId, std::string methodName, json options, std::shared_ptr<CallResponder> responder)
    : callbackId_(std::move(callbackId)), methodName_(std::move(methodName)), options_(std::move(options)), responder_(std::move(responder)) {
  // Options that are not an object, such as null or an array, become an empty object, so every
  // getter then finds nothing.
  if (!options_.is_object()) options_ = json::object();
}

// The pointer leads into options_, which does not change after construction, so it stays valid as
// long as the call does. A key holding JSON null is found, and it is the getters' type checks that
// turn it into none.
const json* PluginCall::find(const std::string& key) const {
  auto it = options_.find(key);
  return it == options_.end() ? nullptr : &*it;
}

std::optional<std::string> PluginCall::getString(const std::string& key) const {
  const json* v = find(key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

std::optional<bool> PluginCall::getBool(const std::string& key) const {
  const json* v = find(key);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

std::optional<std::int64_t> PluginCall::getInt(const std::string& key) const {
  const json* v = find(key);
  if (!v || !v->is_number()) return std::nullopt;
  if (v->is_number_integer() && !v->is_number_unsigned()) return v->get<std::int64_t>();
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    // An unsigned value above the signed maximum, such as 9223372036854775808, gives none instead
    // of wrapping to a negative number.
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  // Script has one number type: a float counts when it is a whole number in range.
  const double d = v->get<double>();
  // 3.0 reads as 3, while 3.5, NaN and the infinities give none. The bounds are -2^63, which fits,
  // and 2^63, which does not, hence "<" below and ">=" above; a cast outside them would be
  // undefined.
  if (!std::isfinite(d) || std::trunc(d) != d || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

std::optional<double> PluginCall::getDouble(const std::string& key) const {
  const json* v = find(key);
  if (!v || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

std::optional<float> PluginCall::getFloat(const std::string& key) const {
  auto d = getDouble(key);
  if (!d) return std::nullopt;
  // Converting a double beyond float's range is undefined; such a number reads as the infinity of
  // its sign, as the platform's conversion gives.
  if (*d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (*d < std::numeric_limits<float>::lowest()) return -std::numeric_limits<float>::infinity();
  // NaN fails both comparisons above and arrives here, staying NaN as a float.
  return static_cast<float>(*d);
}

std::optional<json> PluginCall::getObject(const std::string& key) const {
  const json* v = find(key);
  if (!v || !v->is_object()) return std::nullopt;
  return *v;
}

std::optional<json> PluginCall::getArray(const std::string& key) const {
  const json* v = find(key);
  if (!v || !v->is_array()) return std::nullopt;
  return *v;
}

std::optional<std::vector<std::string>> PluginCall::getStringArray(const std::string& key) const {
  const json* v = find(key);
  if (!v || !v->is_array()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& item : *v) {
    // One member of another type discards the whole result; an empty array gives an empty vector,
    // not none.
    if (!item.is_string()) return std::nullopt;
    out.push_back(item.get<std::string>());
  }
  return out;
}

void PluginCall::resolve() { answer(CallAnswer{CallAnswer::Kind::Resolved, std::nullopt, {}, {}, nullptr}); }

void PluginCall::resolve(const json& data) { answer(CallAnswer{CallAnswer::Kind::Resolved, data, {}, {}, nullptr}); }

void PluginCall::reject(const std::string& message, std::optional<std::string> code, ErrorPtr error, std::optional<json> data) {
  answer(CallAnswer{CallAnswer::Kind::Rejected, std::move(data), message, std::move(code), std::move(error)});
}

void PluginCall::answer(CallAnswer a) {
  // The exchange sets the flag and reads its old value in one step, so of several threads
  // answering at once exactly one sees false and delivers. A separate test and set could let two
  // through.
  if (answered_.exchange(true)) {
    if (responder_) responder_->answeredTwice(callbackId_);
    return;
  }
  if (responder_) responder_->answered(callbackId_, a);
}
