#pragma once
// The credential of a saved password the user picked in the system's sheet.
#include <string>

#include "platform/authservices/ASAuthorizationCredential.h"

class ASPasswordCredential : public ASAuthorizationCredential {
 public:
  ASPasswordCredential(std::string user, std::string password) : user(std::move(user)), password(std::move(password)) {}

  const std::string user;
  const std::string password;
};
