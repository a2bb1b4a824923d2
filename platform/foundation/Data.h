#pragma once
// Bytes, and their reading as UTF-8 text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using Data = std::vector<std::uint8_t>;

inline Data dataFromString(std::string_view text) { return Data(text.begin(), text.end()); }

// The bytes as text when they are well-formed UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF); none otherwise.
std::optional<std::string> decodeUTF8(const Data& bytes);
