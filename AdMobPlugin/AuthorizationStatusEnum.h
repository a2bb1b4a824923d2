#pragma once
// The tracking-authorisation statuses as script sees them: each case's raw value is the string sent.
#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class AuthorizationStatusEnum { Authorized, Denied, NotDetermined, Restricted };

inline constexpr std::array<std::string_view, 4> kAuthorizationStatusRawValues = {"authorized", "denied", "notDetermined", "restricted"};

inline std::string rawValue(AuthorizationStatusEnum status) {
  return std::string(kAuthorizationStatusRawValues[static_cast<std::size_t>(status)]);
}

// The case whose raw value is exactly the text (case-sensitive); none for any other text.
inline std::optional<AuthorizationStatusEnum> authorizationStatusEnumFromRawValue(std::string_view text) {
  for (std::size_t i = 0; i < kAuthorizationStatusRawValues.size(); ++i)
    if (kAuthorizationStatusRawValues[i] == text) return static_cast<AuthorizationStatusEnum>(i);
  return std::nullopt;
}
