/*
 * The enum is unscoped over long, so its codes pass to
 * AuthorizationControl::completeWithError(long) without a cast.
 */
#pragma once
// The authorization error domain and its codes.
#include <string>

inline const std::string ASAuthorizationErrorDomain = "ASAuthorizationErrorDomain";

enum ASAuthorizationErrorCode : long {
  ASAuthorizationErrorUnknown = 1000,
  ASAuthorizationErrorCanceled = 1001,
  ASAuthorizationErrorInvalidResponse = 1002,
  ASAuthorizationErrorNotHandled = 1003,
  ASAuthorizationErrorFailed = 1004,
};
