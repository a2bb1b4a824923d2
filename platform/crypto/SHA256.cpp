/*
 * Hashes the bytes in one OpenSSL call and throws unless it succeeds and writes all 32 bytes.
 */
#include "platform/crypto/SHA256.h"

#include <openssl/evp.h>

#include <stdexcept>

SHA256Digest SHA256::hash(const Data& data) {
  SHA256Digest digest{};
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 || size != digest.size())
    throw std::runtime_error("SHA-256 is unavailable");
  return digest;
}
