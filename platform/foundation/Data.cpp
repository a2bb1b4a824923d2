/*
 * Walks the bytes one sequence at a time and copies them unchanged into a string only when all
 * pass.
 */
#include "platform/foundation/Data.h"

std::optional<std::string> decodeUTF8(const Data& bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const std::uint8_t b = bytes[i];
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else {
      return std::nullopt;
    }
    // A sequence cut off by the end fails: E2 82 alone has i = 0, extra = 2 and n = 2.
    if (i + extra >= n) return std::nullopt;
    for (std::size_t k = 1; k <= extra; ++k) {
      const std::uint8_t c = bytes[i + k];
      if ((c & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // The minimum for each length rejects overlong forms: C0 80 decodes to 0, below 0x80.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += extra + 1;
  }
  return std::string(bytes.begin(), bytes.end());
}
