#include "sim/actions/AdFields.h"

#include "sim/ActionTable.h"

std::shared_ptr<const ResponseInfo> responseInfo(std::uint64_t loadId, std::optional<std::string> network, std::optional<std::string> responseId) {
  return std::make_shared<ResponseInfo>(ResponseInfo{responseId.value_or("response-" + std::to_string(loadId)),
                                                     ResponseInfo::AdNetworkResponseInfo{network.value_or("SampleAdNetworkAdapter")}});
}

std::shared_ptr<const ResponseInfo> responseInfoFields(std::uint64_t loadId, const json& line) {
  const bool withInfo = optionalBool(line, "responseInfo").value_or(true);
  if (!withInfo) return nullptr;
  const bool noNetwork = line.contains("network") && line["network"].is_null();
  const bool noResponseId = line.contains("responseId") && line["responseId"].is_null();
  auto info = std::make_shared<ResponseInfo>(*responseInfo(loadId, noNetwork ? std::nullopt : optionalString(line, "network"),
                                                           noResponseId ? std::nullopt : optionalString(line, "responseId")));
  if (noNetwork) info->loadedAdNetworkResponseInfo.reset();
  if (noResponseId) info->responseIdentifier.reset();
  return info;
}

NSDecimalNumber decimalField(const json& line, const std::string& field, std::optional<std::string> byDefault) {
  auto it = line.find(field);
  if (it == line.end() && byDefault) return NSDecimalNumber::decimalNumberWithString(*byDefault);
  if (it == line.end()) throw ScenarioError("missing field \"" + field + "\" (decimal string or number)");
  // A string keeps every digit; a number is taken as JSON wrote it.
  const std::string text = it->is_string() ? it->get<std::string>() : it->is_number() ? it->dump() : std::string();
  const auto value = NSDecimalNumber::decimalNumberWithString(text);
  if (value.isNotANumber()) throw ScenarioError("field \"" + field + "\" must be a decimal number, such as \"0.0015\"");
  return value;
}

AdValue paidValue(const json& line) {
  const auto amount = decimalField(line, "value");
  const auto currency = requiredString(line, "currency");
  const auto precision = optionalInteger(line, "precision").value_or(3);
  if (precision < 0 || precision > 3) throw ScenarioError("field \"precision\" must be 0, 1, 2 or 3");
  return AdValue{amount, currency, static_cast<AdValue::Precision>(precision)};
}
