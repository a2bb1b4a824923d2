#pragma once
// One item of a URL's query: a name and a value, or a name with no value ("?flag").
#include <optional>
#include <string>

struct NSURLQueryItem {
  std::string name;
  std::optional<std::string> value;

  friend bool operator==(const NSURLQueryItem&, const NSURLQueryItem&) = default;
};
