#include "AdMobPlugin/TrimmedText.h"

#include <cstdint>
#include <utility>

namespace {

bool isWhitespaceOrNewline(std::uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point that starts at i and its length in bytes; a byte that starts no valid sequence
// reads as itself, one byte long (it is never whitespace).
std::pair<std::uint32_t, std::size_t> codePointAt(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length <= 1 || i + length > text.size()) return {lead, 1};
  std::uint32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {lead, 1};
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  return {c, length};
}

}  // namespace

std::string trimmedWhitespaceAndNewlines(const std::string& text) {
  // Code points are read from the front; the end is found as the end of the last one that is not
  // whitespace.
  std::size_t begin = text.size(), end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto [c, length] = codePointAt(text, i);
    if (!isWhitespaceOrNewline(c)) {
      if (begin == text.size()) begin = i;
      end = i + length;
    }
    i += length;
  }
  return begin >= end ? std::string() : text.substr(begin, end - begin);
}
