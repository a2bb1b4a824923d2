#pragma once
// Script values: options, results and event payloads. Keys keep the order they were added in, so
// payloads and transcript lines read in the order the code builds them.
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;
