#include "platform/crypto/SecRandom.h"

#include <openssl/rand.h>

#include <climits>
#include <mutex>

#include "platform/PlatformContext.h"
#include "platform/crypto/SecRandomControl.h"

namespace {

// Called from whichever thread the caller runs on, hence the lock.
struct SecRandomState {
  std::mutex mutex;
  std::optional<OSStatus> failure;
};

constexpr OSStatus errSecRandomFailed = -1;  // what the source answers when OpenSSL has no entropy

}  // namespace

OSStatus SecRandomCopyBytes(std::size_t count, void* bytes) {
  auto& state = PlatformContext::current().service<SecRandomState>();
  {
    std::lock_guard lock(state.mutex);
    if (state.failure) return *state.failure;
  }
  if (count == 0) return errSecSuccess;
  if (count > static_cast<std::size_t>(INT_MAX)) return errSecRandomFailed;
  return RAND_bytes(static_cast<unsigned char*>(bytes), static_cast<int>(count)) == 1 ? errSecSuccess : errSecRandomFailed;
}

void SecRandomControl::setFailure(std::optional<OSStatus> status) {
  auto& state = PlatformContext::current().service<SecRandomState>();
  std::lock_guard lock(state.mutex);
  state.failure = status;
}
