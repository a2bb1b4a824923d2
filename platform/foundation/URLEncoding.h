#pragma once
// The character classes of URLs and their percent escapes, shared by NSURL and NSURLComponents.
#include <optional>
#include <string>
#include <string_view>

namespace url_encoding {

// A character a URL may hold as it stands: unreserved, reserved, or "%".
bool isURLCharacter(char c);
bool isSchemeCharacter(char c, bool first);
// Characters a query item's name or value keeps as they stand; every other byte is escaped.
bool isQueryItemCharacter(char c);

std::string percentEncode(std::string_view text, bool (*keep)(char));
// None when a "%" is not followed by two hexadecimal digits.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace url_encoding
