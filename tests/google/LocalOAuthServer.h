#pragma once
// The project's local OAuth server, started for one test from the build's bin folder.
#include <memory>

#include "sim/google/OAuthServerProcess.h"

inline std::unique_ptr<OAuthServerProcess> startLocalOAuthServer() {
  return std::make_unique<OAuthServerProcess>(std::string(VOSTRANE_BIN_DIR) + "/vostrane_oauth_server");
}
