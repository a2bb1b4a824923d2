#include "tools/oauth-server/TestCertificates.h"

#include <openssl/ec.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace {

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("making test certificates failed: ") + what);
}

std::unique_ptr<EVP_PKEY, OpenSSLDeleter> newKey() {
  std::unique_ptr<EVP_PKEY, OpenSSLDeleter> key(EVP_EC_gen("P-256"));
  check(key != nullptr, "key generation");
  return key;
}

// The issuer supplies the data for identifiers that refer to the signer; a self-signed certificate
// passes itself as both.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  check(extension != nullptr, value);
  // OpenSSL adds a copy at the end of the list, so the local extension must still be freed.
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

std::unique_ptr<X509, OpenSSLDeleter> newCertificate(EVP_PKEY* key, const char* commonName) {
  std::unique_ptr<X509, OpenSSLDeleter> certificate(X509_new());
  check(certificate != nullptr, "certificate");
  // The version field counts from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(certificate.get(), 2);
  unsigned char serial[16];
  check(RAND_bytes(serial, sizeof serial) == 1, "serial number");
  // Clearing the top bit keeps the serial positive within 16 bytes: 0xFF becomes 0x7F.
  serial[0] &= 0x7F;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
  BN_free(number);
  // Starting an hour in the past tolerates a client clock that runs slightly behind.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 7 * 24 * 3600);
  X509_set_pubkey(certificate.get(), key);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  return certificate;
}

// What the writer puts in a memory buffer, as text.
template <typename Write>
std::string pem(Write write) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  check(bio && write(bio.get()) == 1, "writing PEM");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

TestCertificates::TestCertificates(const std::vector<std::string>& dnsNames, HostNames hostNames)
    : authorityKey_(newKey()), serverKey_(newKey()) {
  authority_ = newCertificate(authorityKey_.get(), "Vostrane local test CA");
  X509_set_issuer_name(authority_.get(), X509_get_subject_name(authority_.get()));
  addExtension(authority_.get(), authority_.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
  addExtension(authority_.get(), authority_.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  addExtension(authority_.get(), authority_.get(), NID_subject_key_identifier, "hash");
  check(X509_sign(authority_.get(), authorityKey_.get(), EVP_sha256()) > 0, "signing the CA");

  std::string altNames = "IP:127.0.0.1";
  for (const auto& name : dnsNames) altNames += ",DNS:" + name;
  serverCertificate_ = newCertificate(serverKey_.get(), dnsNames.empty() ? "localhost" : dnsNames.front().c_str());
  X509_set_issuer_name(serverCertificate_.get(), X509_get_subject_name(authority_.get()));
  addExtension(serverCertificate_.get(), authority_.get(), NID_basic_constraints, "critical,CA:FALSE");
  addExtension(serverCertificate_.get(), authority_.get(), NID_key_usage, "critical,digitalSignature");
  addExtension(serverCertificate_.get(), authority_.get(), NID_ext_key_usage, "serverAuth");
  if (hostNames == HostNames::altNames) addExtension(serverCertificate_.get(), authority_.get(), NID_subject_alt_name, altNames.c_str());
  addExtension(serverCertificate_.get(), authority_.get(), NID_authority_key_identifier, "keyid:always");
  check(X509_sign(serverCertificate_.get(), authorityKey_.get(), EVP_sha256()) > 0, "signing the server certificate");
}

std::string TestCertificates::certificateAuthorityPEM() const {
  return pem([&](BIO* bio) { return PEM_write_bio_X509(bio, authority_.get()); });
}

std::string TestCertificates::serverCertificatePEM() const {
  return pem([&](BIO* bio) { return PEM_write_bio_X509(bio, serverCertificate_.get()); });
}

std::string TestCertificates::serverKeyPEM() const {
  return pem([&](BIO* bio) { return PEM_write_bio_PrivateKey(bio, serverKey_.get(), nullptr, nullptr, 0, nullptr, nullptr); });
}
