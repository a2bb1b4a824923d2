#pragma once
// Field readers and values shared by the ad areas' actions (ads.*, banner.*, native.*): the
// response information an ad arrives with, decimal amounts, and the value of a paid line.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdValue.h"
#include "platform/ads/ResponseInfo.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/NSDecimalNumber.h"

// The response information of the load: the adapter (default "SampleAdNetworkAdapter") and the
// response identifier (default "response-N").
std::shared_ptr<const ResponseInfo> responseInfo(std::uint64_t loadId, std::optional<std::string> network, std::optional<std::string> responseId);
// The line's network, responseId and responseInfo fields: none when responseInfo is false; a
// network or responseId of null leaves that part out.
inline const std::string kResponseInfoFields =
    "network (string, optional: the adapter class name; null: no loaded ad-network response), responseId (string, optional; null: "
    "none), responseInfo (boolean, optional: false for no response information at all)";
std::shared_ptr<const ResponseInfo> responseInfoFields(std::uint64_t loadId, const json& line);

// A decimal string such as "0.0015", or a number as JSON wrote it; the default when the field is
// left out and there is one.
NSDecimalNumber decimalField(const json& line, const std::string& field, std::optional<std::string> byDefault = std::nullopt);

// The value, currency and precision fields of a paid line.
AdValue paidValue(const json& line);

// The fields a paid line takes, for --help and the README (after the line's own picking fields).
inline const std::string kPaidFields = "value (decimal string or number), currency (string), precision (integer 0 to 3, optional, default 3)";
