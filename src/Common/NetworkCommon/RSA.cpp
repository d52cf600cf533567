/*
 * Implements the RSA helper on top of Nettle and GMP for keys, padding and numbers, with OpenSSL
 * for certificate parsing and trust. Keys move around as PKCS #1 DER bytes inside RSAKey and are
 * parsed again into cleared Nettle structures on each use. The keychain stores every persisted key
 * as text under a tag. A peer key text goes through Base64, complement and header stripping before
 * it is stored. The generated key pair is also copied into the singleton under its mutex, so the
 * one-block operations can read it without the keychain.
 */
#include "Common/NetworkCommon/RSA.h"

#include <nettle/bignum.h>
#include <nettle/rsa.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "Common/codec/Base64.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/Keychain.h"
#include "platform/sys/Log.h"
#include "platform/sys/Singleton.h"

namespace mirevo {
namespace {

constexpr const char* kRSAComponent = "RSA";
// Keys beyond this size are not taken from a peer.
constexpr unsigned kLargestKeyBits = 4096;
// PKCS #1 v1.5 encryption pads with at least 11 bytes.
constexpr size_t kPaddingBytes = 11;

// rsaEncryption (1.2.840.113549.1.1.1) with NULL parameters.
constexpr std::array<uint8_t, 15> kRsaEncryptionIdentifier{
    0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01, 0x05, 0x00};

// Padding and blinding bytes from the system's random source.
void randomBytes(void*, size_t length, uint8_t* out) {
  // Matches Nettle's random callback signature. The loop covers short reads from getrandom, and an
  // interrupted call is simply retried.
  while (length > 0) {
    const ssize_t got = getrandom(out, length, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Never pad with predictable bytes.
      std::abort();
    }
    out += got;
    length -= static_cast<size_t>(got);
  }
}

sys::Error rsaError(const std::string& message) { return {kRSAErrorDomain, 0, message}; }

// Nettle's key structures and GMP's numbers, cleared on every path.
template <class T, void (*Init)(T*), void (*Clear)(T*)>
struct Cleared {
  // Each wrapper owns one initialised Nettle or GMP value. Copying is deleted so the value is
  // cleared exactly once.
  T key;
  Cleared() { Init(&key); }
  ~Cleared() { Clear(&key); }
  Cleared(const Cleared&) = delete;
  Cleared& operator=(const Cleared&) = delete;
};
using PublicKey = Cleared<rsa_public_key, rsa_public_key_init, rsa_public_key_clear>;
using PrivateKey = Cleared<rsa_private_key, rsa_private_key_init, rsa_private_key_clear>;
using Number = Cleared<__mpz_struct, mpz_init, mpz_clear>;

bool readPublic(const Bytes& der, PublicKey& out) {
  // With no private structure, Nettle reads a bare RSAPublicKey. It returns 1 only for a
  // well-formed key of at most 4096 bits.
  return !der.empty() &&
         rsa_keypair_from_der(&out.key, nullptr, kLargestKeyBits, der.size(), der.data()) == 1;
}

bool readPrivate(const Bytes& der, PublicKey& pub, PrivateKey& priv) {
  return !der.empty() &&
         rsa_keypair_from_der(&pub.key, &priv.key, kLargestKeyBits, der.size(), der.data()) == 1;
}

// The public half of a key reference.
bool publicHalf(const RSAKey& key, PublicKey& out) {
  // A private PKCS #1 key also carries n and e, so parsing it gives the public half. The private
  // part is thrown away.
  if (key.kind == RSAKey::Kind::Public) return readPublic(key.der, out);
  PrivateKey ignored;
  return readPrivate(key.der, out, ignored);
}

// ---- DER writing

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes derInteger(const mpz_t value) {
  // A value of zero has no magnitude bytes. A magnitude whose top bit is set gets a leading zero
  // so it stays a positive INTEGER. For example, 0x80 becomes 02 02 00 80, and 0 becomes 02 01 00.
  Bytes magnitude(nettle_mpz_sizeinbase_256_u(value));
  nettle_mpz_get_str_256(magnitude.size(), magnitude.data(), value);
  if (magnitude.empty() || (magnitude.front() & 0x80) != 0) magnitude.insert(magnitude.begin(), 0);
  Bytes out{0x02};
  append(out, RSA::derLength(magnitude.size()));
  append(out, magnitude);
  return out;
}

Bytes derSequence(const Bytes& content) {
  Bytes out{0x30};
  append(out, RSA::derLength(content.size()));
  append(out, content);
  return out;
}

Bytes publicKeyDer(const rsa_public_key& key) {
  Bytes content = derInteger(key.n);
  append(content, derInteger(key.e));
  return derSequence(content);
}

Bytes privateKeyDer(const rsa_public_key& pub, const rsa_private_key& priv) {
  // A freshly initialised GMP number is 0, which serves as the version field. The parts then
  // follow in the order of the PKCS #1 RSAPrivateKey: n, e, d, p, q, the two exponents and the
  // coefficient.
  Number version;
  Bytes content = derInteger(&version.key);
  for (const auto* part : {&pub.n, &pub.e, &priv.d, &priv.p, &priv.q, &priv.a, &priv.b, &priv.c})
    append(content, derInteger(*part));
  return derSequence(content);
}

// One PKCS #1 v1.5 block of `plain`, as Base64.
sys::Result<std::string> encryptBlock(const Bytes& plain, const RSAKey& key) {
  PublicKey pub;
  if (!publicHalf(key, pub)) return rsaError("no key to encipher with");
  // Keys with a modulus of 7 bytes or less are refused before any length check.
  if (pub.key.size <= 7) {
    std::fputs("Could not decrypt.  Packet too large.\n", stdout);
    return rsaError("Could not decrypt.  Packet too large.");
  }
  // PKCS #1 v1.5 needs 11 bytes of padding. With a 128-byte modulus, at most 117 plain bytes fit.
  // For example, 100 ASCII characters plus the zero byte come to 101 bytes, which fits.
  if (plain.size() + kPaddingBytes > pub.key.size) return rsaError("the piece does not fit one block");
  Number cipher;
  if (rsa_encrypt(&pub.key, nullptr, randomBytes, plain.size(), plain.data(), &cipher.key) != 1)
    return rsaError("the piece could not be enciphered");
  // The cipher is written big-endian, left-padded with zeros to the full modulus size. Every block
  // therefore has the same length before Base64 encoding.
  Bytes block(pub.key.size);
  nettle_mpz_get_str_256(block.size(), block.data(), &cipher.key);
  return RSA::removeRN(codec::base64Encode(block));
}

std::optional<RSAKey> keyFromKeychain(const std::string& tag, RSAKey::Kind kind) {
  const auto stored = sys::Keychain::shared().key(tag);
  if (!stored) return std::nullopt;
  return RSAKey{kind, asBytes(*stored)};
}

CertificateTrust trustOf(const Bytes& certificate) {
  CertificateTrust trust;
  const unsigned char* cursor = certificate.data();
  std::unique_ptr<X509, decltype(&X509_free)> cert(
      d2i_X509(nullptr, &cursor, static_cast<long>(certificate.size())), X509_free);
  if (!cert) return trust;
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(X509_STORE_CTX_new(),
                                                                           X509_STORE_CTX_free);
  // The basic policy: a chain to a trusted root, no purpose asked.
  if (store && context && X509_STORE_set_default_paths(store.get()) == 1 &&
      X509_STORE_CTX_init(context.get(), store.get(), cert.get(), nullptr) == 1) {
    // The trust flag stays false unless the store, the context and the system default paths are
    // all set up and the chain verifies.
    trust.trusted = X509_verify_cert(context.get()) == 1;
  }
  // The get0 call borrows the key from the certificate, so only the DER buffer made below is
  // freed. Non-RSA keys leave publicKey empty.
  EVP_PKEY* key = X509_get0_pubkey(cert.get());
  if (key && EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA) {
    unsigned char* der = nullptr;
    const int length = i2d_PublicKey(key, &der);
    if (length > 0) trust.publicKey = RSAKey{RSAKey::Kind::Public, Bytes(der, der + length)};
    OPENSSL_free(der);
  }
  return trust;
}

}  // namespace

size_t RSAKey::blockSize() const {
  PublicKey pub;
  return publicHalf(*this, pub) ? pub.key.size : 0;
}

RSA& RSA::sharedRSA() { return sys::Singleton<RSA>::get(); }

// ---------------------------------------------------------------- peer keys

void RSA::calcComplement(Bytes& bytes) {
  for (auto& byte : bytes) byte = static_cast<uint8_t>(~byte);
}

std::optional<Bytes> RSA::stripPublicKeyHeader(const Bytes& info) {
  if (info.size() < 2 || info[0] != 0x30) return std::nullopt;
  // A short-form outer length uses one byte, so the content starts at offset 2. A long form 0x8N
  // adds N bytes, giving offset N+2. For example, 0x82 gives offset 4.
  const size_t i = info[1] < 0x81 ? 2 : static_cast<size_t>(info[1]) - 0x7E;
  // Seventeen bytes must remain: the 15-byte algorithm identifier, the BIT STRING tag and its
  // first length byte.
  if (i + 17 > info.size()) return std::nullopt;
  if (!std::equal(kRsaEncryptionIdentifier.begin(), kRsaEncryptionIdentifier.end(),
                  info.begin() + static_cast<long>(i)))
    return std::nullopt;
  if (info[i + 15] != 0x03) return std::nullopt;
  const uint8_t lengthByte = info[i + 16];
  // This skips the BIT STRING length in the same way. The byte at j must be the zero count of
  // unused bits, and the bytes after it are the RSAPublicKey.
  const size_t j = lengthByte < 0x81 ? i + 17 : i + 17 + (lengthByte - 0x80);
  if (j >= info.size() || info[j] != 0x00) return std::nullopt;
  return Bytes(info.begin() + static_cast<long>(j) + 1, info.end());
}

std::optional<Bytes> RSA::parsePublicKey(std::string_view keyText) {
  auto bytes = codec::base64Decode(keyText);
  if (!bytes) return std::nullopt;
  // Key texts from a peer are complemented byte by byte after Base64 decoding, so the complement
  // is undone before parsing the DER.
  calcComplement(*bytes);
  return stripPublicKeyHeader(*bytes);
}

std::optional<RSAKey> RSA::addPeerPublicKey(const std::string& peerName,
                                            const std::string& keyString) {
  const auto der = parsePublicKey(keyString);
  PublicKey check;
  // The text is checked before the keychain is touched, so a bad text leaves any existing item
  // under the tag unchanged.
  if (!der || !readPublic(*der, check)) {
    sys::Log::error(kRSAComponent, "the peer's key text holds no RSA key: " + peerName);
    return std::nullopt;
  }
  // An item left under the tag from before must not stand in for this key.
  auto& keychain = sys::Keychain::shared();
  keychain.deleteKey(peerName);
  if (keychain.addKey(peerName, asText(*der)) != sys::KeychainStatus::Success) return std::nullopt;
  // The stored key is read back through the tag. Because it is a public DER, the private parse
  // fails and the key comes back with the Public kind.
  return getKeyRefWithPersistentKeyRef(peerName);
}

void RSA::removePeerPublicKey(const std::string& peerName) {
  sys::Keychain::shared().deleteKey(peerName);
}

std::optional<RSAKey> RSA::getKeyRefWithPersistentKeyRef(const std::string& tag) {
  const auto stored = sys::Keychain::shared().key(tag);
  if (!stored) return std::nullopt;
  RSAKey key{RSAKey::Kind::Private, asBytes(*stored)};
  PublicKey pub;
  PrivateKey priv;
  // Any bytes that do not parse as a private key are labelled Public without being parsed again. A
  // bad key only fails later, where publicHalf returns false.
  if (!readPrivate(key.der, pub, priv)) key.kind = RSAKey::Kind::Public;
  return key;
}

// ---------------------------------------------------------------- enciphering

sys::Result<std::string> RSA::encrypt(std::string_view text, const RSAKey& key) {
  Bytes plain = asBytes(text);
  // The terminating zero byte is part of the enciphered plain text. This makes every piece one
  // byte longer than its UTF-8 bytes.
  plain.push_back(0);
  return encryptBlock(plain, key);
}

sys::Result<std::string> RSA::encrypt1(std::string_view text, const RSAKey& key) {
  std::string joined;
  while (!text.empty()) {
    const std::string piece = codec::prefixOfUtf16Units(text, kPieceUnits);
    // An empty piece would never shorten the text, so it ends the loop with an error instead of
    // spinning forever.
    if (piece.empty()) return rsaError("the text cannot be cut into pieces");
    auto cipher = encrypt(piece, key);
    if (!cipher.ok()) return cipher.error();
    // Pieces are joined with "|". For example, 250 ASCII characters give pieces of 100, 100 and 50
    // units, so the result is three Base64 texts with two bars.
    if (!joined.empty()) joined += "|";
    joined += cipher.value();
    text.remove_prefix(piece.size());
  }
  return joined;
}

std::optional<std::string> RSA::encryptRSAWithPublicKey(std::string_view text) const {
  std::lock_guard lock(mutex_);
  if (!publicKey_) return std::nullopt;
  auto cipher = encryptBlock(asBytes(text), *publicKey_);
  return cipher.ok() ? std::optional(cipher.value()) : std::nullopt;
}

std::string RSA::removeRN(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != '\n' && c != '\r') out += c;
  }
  return out;
}

// ---------------------------------------------------------------- certificates

CertificateTrust RSA::getTrustFromCertificatePubString(std::string_view certificate) {
  return trustOf(asBytes(certificate));
}

CertificateTrust RSA::getTrustFromCertificate(const std::string& path) {
  const auto contents = sys::AppPaths::readFile(path);
  if (!contents) return {};
  return trustOf(asBytes(*contents));
}

std::optional<RSAKey> RSA::getPublicKeyRefWithPubString(std::string_view certificate) {
  return getTrustFromCertificatePubString(certificate).publicKey;
}

std::optional<RSAKey> RSA::getPublicKeyRef(const std::string& name, const std::string& type) {
  const auto path = sys::Bundle::mainBundle().pathForResource(name, type);
  if (!path) return std::nullopt;
  return getTrustFromCertificate(path->string()).publicKey;
}

// ---------------------------------------------------------------- the own key pair

bool RSA::generateKeyPair() {
  auto& keychain = sys::Keychain::shared();
  // Both tags are cleared before generation starts. If generation or storing fails, the keychain
  // is left without the pair, and the held copies keep their previous values.
  keychain.deleteKey(kPrivateKeyTag);
  keychain.deleteKey(kPublicKeyTag);
  PublicKey pub;
  PrivateKey priv;
  // Nettle takes the public exponent already set in pub.e when no exponent size is asked for. It
  // must therefore be 65537 before the call.
  mpz_set_ui(pub.key.e, 65537);
  if (rsa_generate_keypair(&pub.key, &priv.key, nullptr, randomBytes, nullptr, nullptr, kKeyBits,
                           0) != 1)
    return false;
  const RSAKey publicKey{RSAKey::Kind::Public, publicKeyDer(pub.key)};
  const RSAKey privateKey{RSAKey::Kind::Private, privateKeyDer(pub.key, priv.key)};
  if (keychain.addKey(kPrivateKeyTag, asText(privateKey.der)) != sys::KeychainStatus::Success ||
      keychain.addKey(kPublicKeyTag, asText(publicKey.der)) != sys::KeychainStatus::Success)
    return false;
  auto& self = sharedRSA();
  std::lock_guard lock(self.mutex_);
  // The held copies are replaced only after both keychain writes have succeeded.
  self.generatedPublic_ = publicKey;
  self.generatedPrivate_ = privateKey;
  return true;
}

std::optional<std::string> RSA::encryptRSAWithPublicKey1(std::string_view text) {
  auto& self = sharedRSA();
  std::optional<RSAKey> key;
  {
    std::lock_guard lock(self.mutex_);
    // The key is copied under the lock, and the encryption then runs without holding it.
    key = self.generatedPublic_;
  }
  if (!key) return std::nullopt;
  auto cipher = encryptBlock(asBytes(text), *key);
  return cipher.ok() ? std::optional(cipher.value()) : std::nullopt;
}

std::optional<std::string> RSA::decryptRSAWithPublicKey1(std::string_view base64) {
  auto& self = sharedRSA();
  std::optional<RSAKey> key;
  {
    std::lock_guard lock(self.mutex_);
    key = self.generatedPrivate_;
  }
  if (!key) return std::nullopt;
  const auto block = codec::base64Decode(removeRN(base64));
  PublicKey pub;
  PrivateKey priv;
  if (!block || !readPrivate(key->der, pub, priv)) return std::nullopt;
  Number cipher;
  nettle_mpz_set_str_256_u(&cipher.key, block->size(), block->data());
  // A cipher value at or above the modulus cannot come from this key, so it is rejected before
  // decrypting.
  if (mpz_cmp(&cipher.key, pub.key.n) >= 0) return std::nullopt;
  // The buffer holds one full block. On entry the length gives its capacity, and on return it
  // gives the recovered plain length.
  std::array<uint8_t, kKeyBits / 8> plain{};
  size_t length = plain.size();
  if (rsa_decrypt_tr(&pub.key, &priv.key, nullptr, randomBytes, &length, plain.data(),
                     &cipher.key) != 1)
    return std::nullopt;
  std::string text(plain.begin(), plain.begin() + static_cast<long>(length));
  // Recovered bytes that are not valid UTF-8 yield nothing rather than a broken string.
  if (!codec::isValidUtf8(text)) return std::nullopt;
  return text;
}

Bytes RSA::derLength(size_t length) {
  if (length < 0x80) return {static_cast<uint8_t>(length)};
  Bytes bytes;
  // Bytes are collected from the lowest up and then prefixed with 0x80 plus their count. For
  // example, 300 (0x012C) becomes 82 01 2C.
  for (size_t rest = length; rest > 0; rest >>= 8) bytes.insert(bytes.begin(), static_cast<uint8_t>(rest & 0xFF));
  bytes.insert(bytes.begin(), static_cast<uint8_t>(0x80 + bytes.size()));
  return bytes;
}

Bytes RSA::subjectPublicKeyInfo(const Bytes& rsaPublicKey) {
  const size_t length = rsaPublicKey.size();
  const Bytes bitStringLength = derLength(length + 1);
  Bytes out{0x30};
  // The 17 counts the 15-byte identifier, the BIT STRING tag and the unused-bits byte. For
  // example, a 140-byte key gives a BIT STRING length of 81 8D and an outer length of 159, written
  // 81 9F.
  append(out, derLength(length + 17 + bitStringLength.size()));
  out.insert(out.end(), kRsaEncryptionIdentifier.begin(), kRsaEncryptionIdentifier.end());
  out.push_back(0x03);
  append(out, bitStringLength);
  out.push_back(0x00);
  append(out, rsaPublicKey);
  return out;
}

std::optional<std::string> RSA::getX509FormattedPublicKey() {
  // The public key is read from the keychain, not from the held copy, so a pair stored by an
  // earlier run can still be exported.
  const auto key = keyFromKeychain(kPublicKeyTag, RSAKey::Kind::Public);
  if (!key) return std::nullopt;
  return codec::base64Encode(subjectPublicKeyInfo(key->der));
}

std::optional<std::string> RSA::getPEMFormattedPrivateKey() {
  const auto key = keyFromKeychain(kPrivateKeyTag, RSAKey::Kind::Private);
  if (!key) return std::nullopt;
  return codec::base64Encode(key->der);
}

}  // namespace mirevo
