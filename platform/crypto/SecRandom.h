#pragma once
// The system's secure random source (the default generator).
#include <cstddef>
#include <cstdint>

using OSStatus = std::int32_t;
inline constexpr OSStatus errSecSuccess = 0;

// Fills count bytes at bytes with secure random bytes and answers errSecSuccess; any other status
// is a failure, and the bytes are then not to be used.
OSStatus SecRandomCopyBytes(std::size_t count, void* bytes);
