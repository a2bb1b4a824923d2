#pragma once
// What the transfers of one URL session keep between them, as the platform's session keeps its
// connections and its trust evaluation between tasks: libcurl handles lent to one transfer at a
// time, each keeping the connections it left open for its next transfer; TLS sessions and host
// lookups shared among the handles; and the trusted certificate authorities, read once for each
// trusted set. Transfers run on several threads at once, so all of it locks.
#include <curl/curl.h>
#include <openssl/types.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class URLTransferCache {
 public:
  struct TrustedSet;

  // A handle lent to one transfer, with the trust store its TLS contexts take: the store belongs to
  // the handle, as it is used on the handle's thread only (libcurl sets flags on it as it connects).
  struct Handle {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl{nullptr, curl_easy_cleanup};
    std::unique_ptr<X509_STORE, void (*)(X509_STORE*)> trustStore{nullptr, nullptr};
    std::shared_ptr<const TrustedSet> trusted;  // what trustStore holds
  };

  URLTransferCache();
  ~URLTransferCache();
  URLTransferCache(const URLTransferCache&) = delete;
  URLTransferCache& operator=(const URLTransferCache&) = delete;

  // A handle for one transfer, its options at libcurl's defaults but for the shared TLS sessions
  // and host lookups, with the connections it holds open, and a store trusting the system's
  // certificate authorities and the extra ones (PEM text). The extra ones are read again only when
  // they differ from the last call's. No curl or no store when either cannot be made.
  Handle take(const std::vector<std::string>& extraAuthorities);
  // Takes the handle back for a later transfer, its options reset, its open connections kept.
  void giveBack(Handle handle);

 private:
  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* cache);
  static void unlock(CURL*, curl_lock_data data, void* cache);

  std::array<std::mutex, CURL_LOCK_DATA_LAST> shareLocks_;
  CURLSH* share_ = nullptr;
  std::mutex mutex_;
  std::vector<Handle> idle_;
  std::vector<std::string> extraAuthorities_;  // those of trusted_
  std::shared_ptr<const TrustedSet> trusted_;
};
