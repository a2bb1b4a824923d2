#pragma once
// The web-authentication session's error domain and codes.
#include <string>

inline const std::string ASWebAuthenticationSessionErrorDomain = "ASWebAuthenticationSessionErrorDomain";

enum ASWebAuthenticationSessionErrorCode : long {
  ASWebAuthenticationSessionErrorCodeCanceledLogin = 1,  // the user closed the sheet
};
