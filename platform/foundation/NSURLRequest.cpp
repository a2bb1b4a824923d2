/*
 * Implements header lookup and replacement for requests, both by a linear scan that ignores case,
 * so setting a field through the mutable request leaves one entry for lookup to find.
 */
#include "platform/foundation/NSURLRequest.h"

#include <strings.h>

#include "platform/foundation/NSMutableURLRequest.h"

NSURLRequest::NSURLRequest(NSURL url, NSURLRequestCachePolicy cachePolicy, double timeoutInterval)
    : url_(std::move(url)), cachePolicy_(cachePolicy), timeoutInterval_(timeoutInterval) {}

std::optional<std::string> findHTTPHeaderField(const HTTPHeaderFields& fields, const std::string& name) {
  // The first match wins; a field present with an empty value gives "", not none.
  for (const auto& [key, value] : fields)
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return std::nullopt;
}

std::optional<std::string> NSURLRequest::valueForHTTPHeaderField(const std::string& field) const {
  return findHTTPHeaderField(headers_, field);
}

void NSMutableURLRequest::setValueForHTTPHeaderField(const std::string& value, const std::string& field) {
  for (auto& [key, existing] : headers_) {
    if (strcasecmp(key.c_str(), field.c_str()) == 0) {
      // Only the value changes: setting "content-type" over "Content-Type" keeps the old spelling
      // and position.
      existing = value;
      return;
    }
  }
  headers_.emplace_back(field, value);
}
