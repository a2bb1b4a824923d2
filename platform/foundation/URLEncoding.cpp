/*
 * Classifies URL characters and converts between raw bytes and percent escapes. Encoding takes one
 * of the character tests as its keep rule, so one routine serves different parts of a URL.
 * Everything works on single bytes, with ASCII ranges that do not depend on the locale.
 */
#include "platform/foundation/URLEncoding.h"

#include <cstring>

namespace url_encoding {
namespace {

bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isUnreserved(char c) { return isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The zero check is needed because strchr also matches the string's terminator, which would let a
// NUL byte through.
bool isURLCharacter(char c) { return isUnreserved(c) || (c != '\0' && std::strchr(":/?#[]@!$&'()*+,;=%", c) != nullptr); }

bool isSchemeCharacter(char c, bool first) {
  const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return alpha;
  return isAlnum(c) || c == '+' || c == '-' || c == '.';
}

// What a query allows, less the four characters that carry meaning inside one: "&" and "=" split
// items, "+" reads as a space to form decoders, "#" would end the query.
bool isQueryItemCharacter(char c) { return isUnreserved(c) || (c != '\0' && std::strchr("!$'()*,;:@/?", c) != nullptr); }

std::string percentEncode(std::string_view text, bool (*keep)(char)) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (keep(c)) {
      out += c;
    } else {
      // A plain char may be negative from 0x80 up, which would index outside kHex. Byte 0xC3 gives
      // "%C3".
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // An escape needs two more characters, so "%4" at the end fails the whole decode.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hexValue(text[i + 1]);
    const int lo = hexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "%2F" gives 2 * 16 + 15 = 47, the slash.
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

}  // namespace url_encoding
