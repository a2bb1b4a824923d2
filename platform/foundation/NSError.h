#pragma once
// An error value: a domain, a numeric code and a localized description.
#include <memory>
#include <string>

struct NSError {
  std::string domain;
  long code = 0;
  std::string localizedDescription;
};

// "An error or none" wherever the platform hands one over.
using ErrorPtr = std::shared_ptr<const NSError>;

inline ErrorPtr makeError(std::string domain, long code, std::string description) {
  return std::make_shared<const NSError>(NSError{std::move(domain), code, std::move(description)});
}
