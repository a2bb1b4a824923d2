#pragma once
// Text without the whitespace and newline characters at both ends: the Unicode space separators,
// tab, and the line and paragraph breaks (U+000A to U+000D, U+0085, U+2028, U+2029).
#include <string>

std::string trimmedWhitespaceAndNewlines(const std::string& text);
