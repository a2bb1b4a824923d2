#pragma once
// A throw-away certificate authority and a server certificate it signs, made fresh at run time so
// that no key is ever stored: the CA certificate is written out for the client to trust, the keys
// live in memory only.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <vector>

struct OpenSSLDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  void operator()(X509* certificate) const { X509_free(certificate); }
};

class TestCertificates {
 public:
  // Where the server certificate names its hosts: as subject alternative names (every host in
  // dnsNames, and the loopback address), or, to test clients, only the first host as its common
  // name, with no alternative names at all.
  enum class HostNames { altNames, commonNameOnly };

  TestCertificates(const std::vector<std::string>& dnsNames, HostNames hostNames);

  std::string certificateAuthorityPEM() const;
  std::string serverCertificatePEM() const;
  std::string serverKeyPEM() const;  // PKCS #8, unencrypted, for the server in this process only

 private:
  std::unique_ptr<EVP_PKEY, OpenSSLDeleter> authorityKey_;
  std::unique_ptr<X509, OpenSSLDeleter> authority_;
  std::unique_ptr<EVP_PKEY, OpenSSLDeleter> serverKey_;
  std::unique_ptr<X509, OpenSSLDeleter> serverCertificate_;
};
