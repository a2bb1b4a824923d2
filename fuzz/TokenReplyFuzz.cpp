// The Google token endpoint's reply, as any bytes a server could send: the ID token is taken only
// from a JSON object's string "id_token".
#include <cstdint>

#include "app/VostraneSignInPlugin.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Data reply(data, data + size);
  if (const auto token = VostraneSignInPlugin::idTokenOf(reply)) {
    const json parsed = json::parse(reply.begin(), reply.end(), nullptr, false);
    fuzzCheck(parsed.is_object() && parsed.contains("id_token") && parsed["id_token"] == *token, "a token that the reply does not hold");
  }
  return 0;
}
