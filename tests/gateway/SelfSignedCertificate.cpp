#include "tests/gateway/SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace mirevo::testing {
namespace {

// Turns an OpenSSL free function into a unique_ptr deleter, so the key, certificate and file
// handles are released on every path, including the throws from check.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("self-signed certificate: ") + what);
}

// Issuer and subject context are both the certificate itself because it signs itself. The "hash"
// subject key identifier needs the public key already set, which is why the constructor calls this
// only after X509_set_pubkey. X509_add_ext copies the extension, so freeing it here is needed.
void addExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(ext != nullptr, "extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

}  // namespace

// certificate_ and key_ are built from directory_.path(), so directory_ must be declared before
// them: members are initialised in declaration order.
SelfSignedCertificate::SelfSignedCertificate()
    : directory_("mirevo-tls"),
      certificate_(directory_.path() / "certificate.pem"),
      key_(directory_.path() / "key.pem") {

  KeyPtr key(EVP_EC_gen("P-256"));
  check(key != nullptr, "key");

  CertPtr cert(X509_new());
  check(cert != nullptr, "certificate");
  // Version field 2 means an X.509 v3 certificate, which the extensions below require.
  X509_set_version(cert.get(), 2);
  uint64_t serial = 0;
  RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial);
  // Shifting right then setting the low bit keeps the random serial positive within 63 bits and
  // never zero.
  ASN1_INTEGER_set_uint64(X509_get_serialNumber(cert.get()), (serial >> 1) | 1);
  // Backdating notBefore by an hour lets the certificate verify even when clocks differ slightly.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  // Its own authority too, so a test can hand it to the client as the one CA to trust.
  addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
  addExtension(cert.get(), NID_subject_key_identifier, "hash");
  addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

  // The key is written as unencrypted PEM (no cipher, no passphrase).
  BioPtr keyOut(BIO_new_file(key_.c_str(), "w"));
  check(keyOut && PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr),
        "writing the key");
  BioPtr certOut(BIO_new_file(certificate_.c_str(), "w"));
  check(certOut && PEM_write_bio_X509(certOut.get(), cert.get()), "writing the certificate");
}

}  // namespace mirevo::testing
