#pragma once
// The user data an Apple ID request may ask for.
#include <string>

using ASAuthorizationScope = std::string;

inline const ASAuthorizationScope ASAuthorizationScopeEmail = "email";
inline const ASAuthorizationScope ASAuthorizationScopeFullName = "full_name";
