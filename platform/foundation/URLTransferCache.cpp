#include "platform/foundation/URLTransferCache.h"

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

// The certificates (and revocation lists) a store is filled with, read once, and the folder it
// looks up an issuer in that it does not hold.
struct URLTransferCache::TrustedSet {
  std::vector<std::unique_ptr<X509, decltype(&X509_free)>> certificates;
  std::vector<std::unique_ptr<X509_CRL, decltype(&X509_CRL_free)>> revocations;
  std::string folder;
};

namespace {

using TrustedSet = URLTransferCache::TrustedSet;

// The certificates of a set are used by transfers on several threads at once. OpenSSL decodes a
// certificate's extensions (its key identifiers among them) the first time a verification asks for
// them, so that is done here, before the certificate is shared: later use only reads it.
void cacheExtensions(X509* certificate) { X509_check_purpose(certificate, -1, 0); }

void initializeCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The system's certificate authorities where libcurl is built to find them: its CA bundle, read
// once for the process, and its CA folder.
TrustedSet readSystemAuthorities() {
  TrustedSet system;
  initializeCurl();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> bundle(X509_STORE_new(), X509_STORE_free);
  char* file = nullptr;
  char* folder = nullptr;
  if (!curl || !bundle) return system;
  if (curl_easy_getinfo(curl.get(), CURLINFO_CAINFO, &file) == CURLE_OK && file && X509_STORE_load_file(bundle.get(), file) == 1) {
    STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(bundle.get());
    for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
      X509_OBJECT* object = sk_X509_OBJECT_value(objects, i);
      if (X509* certificate = X509_OBJECT_get0_X509(object); certificate && X509_up_ref(certificate) == 1) {
        cacheExtensions(certificate);
        system.certificates.emplace_back(certificate, X509_free);
      }
      else if (X509_CRL* list = X509_OBJECT_get0_X509_CRL(object); list && X509_CRL_up_ref(list) == 1)
        system.revocations.emplace_back(list, X509_CRL_free);
    }
  }
  if (curl_easy_getinfo(curl.get(), CURLINFO_CAPATH, &folder) == CURLE_OK && folder) system.folder = folder;
  return system;
}

const TrustedSet& systemAuthorities() {
  static const TrustedSet system = readSystemAuthorities();
  return system;
}

std::shared_ptr<const TrustedSet> trustedSet(const std::vector<std::string>& extraAuthorities) {
  const TrustedSet& system = systemAuthorities();
  auto set = std::make_shared<TrustedSet>();
  for (const auto& certificate : system.certificates) {
    X509_up_ref(certificate.get());
    set->certificates.emplace_back(certificate.get(), X509_free);
  }
  for (const auto& list : system.revocations) {
    X509_CRL_up_ref(list.get());
    set->revocations.emplace_back(list.get(), X509_CRL_free);
  }
  set->folder = system.folder;
  for (const auto& pem : extraAuthorities) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
      cacheExtensions(certificate);
      set->certificates.emplace_back(certificate, X509_free);
    }
  }
  return set;
}

// A store of the set's certificates: no file is read, the certificates are shared.
X509_STORE* storeOf(const TrustedSet& set) {
  X509_STORE* store = X509_STORE_new();
  if (!store) return nullptr;
  for (const auto& certificate : set.certificates) X509_STORE_add_cert(store, certificate.get());
  for (const auto& list : set.revocations) X509_STORE_add_crl(store, list.get());
  if (!set.folder.empty()) X509_STORE_load_path(store, set.folder.c_str());
  return store;
}

}  // namespace

URLTransferCache::URLTransferCache() {
  initializeCurl();
  share_ = curl_share_init();
  if (!share_) return;
  curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, lock);
  curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, unlock);
  curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
  // Connections stay with the handle that opened them: libcurl does not support a connection cache
  // shared by transfers on several threads at once.
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

URLTransferCache::~URLTransferCache() {
  idle_.clear();  // every handle leaves the share before it goes
  if (share_) curl_share_cleanup(share_);
}

void URLTransferCache::lock(CURL*, curl_lock_data data, curl_lock_access, void* cache) {
  static_cast<URLTransferCache*>(cache)->shareLocks_.at(data).lock();
}

void URLTransferCache::unlock(CURL*, curl_lock_data data, void* cache) {
  static_cast<URLTransferCache*>(cache)->shareLocks_.at(data).unlock();
}

URLTransferCache::Handle URLTransferCache::take(const std::vector<std::string>& extraAuthorities) {
  Handle handle;
  std::shared_ptr<const TrustedSet> trusted;
  {
    std::lock_guard lock(mutex_);
    if (!trusted_ || extraAuthorities != extraAuthorities_) {
      trusted_ = trustedSet(extraAuthorities);
      extraAuthorities_ = extraAuthorities;
    }
    trusted = trusted_;
    if (!idle_.empty()) {
      handle = std::move(idle_.back());
      idle_.pop_back();
    }
  }
  if (!handle.curl) {
    handle.curl.reset(curl_easy_init());
    if (handle.curl && share_) curl_easy_setopt(handle.curl.get(), CURLOPT_SHARE, share_);
  }
  if (handle.trusted != trusted) {
    handle.trustStore = {storeOf(*trusted), X509_STORE_free};
    handle.trusted = handle.trustStore ? trusted : nullptr;
  }
  return handle;
}

void URLTransferCache::giveBack(Handle handle) {
  // Nothing of the transfer stays set (its lists and its callbacks' data are gone); the share does.
  curl_easy_reset(handle.curl.get());
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(handle));
}
