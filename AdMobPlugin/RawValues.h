#pragma once
// Reading a string-valued enum from its raw values, listed in the order of its cases.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The case whose raw value is exactly the text (case-sensitive); none for any other text.
template <class Enum, std::size_t N>
std::optional<Enum> caseFromRawValue(const std::array<std::string_view, N>& rawValues, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i)
    if (rawValues[i] == text) return static_cast<Enum>(i);
  return std::nullopt;
}
