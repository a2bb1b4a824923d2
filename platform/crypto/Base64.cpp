#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

std::string base64EncodedString(const Data& data) {
  if (data.empty()) return {};
  // Four output characters for every three input bytes, plus the terminating zero the encoder writes.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
  out.resize(written);
  return out;
}
