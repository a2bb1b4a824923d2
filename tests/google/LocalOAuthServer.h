#pragma once
// The project's local OAuth server, started for one test from the build's bin folder.
#include <memory>
#include <string>
#include <vector>

#include "sim/google/OAuthServerProcess.h"

// The options are the server's test knobs (--token-reply, --common-name-only).
inline std::unique_ptr<OAuthServerProcess> startLocalOAuthServer(std::vector<std::string> options = {}) {
  return std::make_unique<OAuthServerProcess>(std::string(VOSTRANE_BIN_DIR) + "/vostrane_oauth_server", std::move(options));
}
