#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "Common/codec/Bytes.h"
#include "platform/sys/Error.h"

namespace mirevo {

inline constexpr const char* kRSAErrorDomain = "RSAErrorDomain";

// A key reference: the DER form of an RSA key as PKCS #1 writes it
// (RSAPublicKey, or RSAPrivateKey for a private key).
struct RSAKey {
  enum class Kind { Public, Private };
  Kind kind = Kind::Public;
  Bytes der;

  // The modulus size in bytes: the size of one cipher block; 0 for bytes
  // that hold no key.
  size_t blockSize() const;
};

// Whether a certificate is trusted under the basic X.509 policy, and its
// public key.
struct CertificateTrust {
  bool trusted = false;
  std::optional<RSAKey> publicKey;
};

// The RSA work of the request layer: a peer's public-key text turned into a
// key kept in the keychain under a tag (the tag is its persistent
// reference), PKCS #1 v1.5 encryption in pieces with Base64 cipher texts, a
// key pair of its own with its export, and certificate trust. Every Base64
// text is standard, padded and without line breaks. Main thread.
class RSA {
 public:
  // Tags of the key pair this application makes.
  static constexpr const char* kPublicKeyTag = "RSAPublicKey";
  static constexpr const char* kPrivateKeyTag = "RSAPrivateKey";
  static constexpr size_t kKeyBits = 1024;
  static constexpr size_t kPieceUnits = 100;

  static RSA& sharedRSA();

  // Replaces the keychain items of the peer's tag with the key of
  // `keyString` and returns it; nothing when the text holds no key.
  std::optional<RSAKey> addPeerPublicKey(const std::string& peerName, const std::string& keyString);
  void removePeerPublicKey(const std::string& peerName);

  // The text in pieces of at most 100 UTF-16 code units, never splitting a
  // character, each enciphered with its UTF-8 bytes and one zero byte; the
  // Base64 texts joined by "|". An empty text gives an empty text; a piece
  // that does not fit one block fails the whole.
  static sys::Result<std::string> encrypt1(std::string_view text, const RSAKey& key);
  // One piece: the UTF-8 bytes and a zero byte as one block.
  static sys::Result<std::string> encrypt(std::string_view text, const RSAKey& key);

  // A peer's key text: Base64 of the complemented DER of an X.509
  // SubjectPublicKeyInfo holding an RSA key; gives the RSAPublicKey inside.
  static std::optional<Bytes> parsePublicKey(std::string_view keyText);
  static void calcComplement(Bytes& bytes);
  static std::optional<Bytes> stripPublicKeyHeader(const Bytes& info);

  // The key kept under a tag.
  static std::optional<RSAKey> getKeyRefWithPersistentKeyRef(const std::string& tag);

  // With the instance's own public key, which nothing fills: always nothing.
  std::optional<std::string> encryptRSAWithPublicKey(std::string_view text) const;

  // The public key of the DER certificate `name`.`type` of the bundle.
  static std::optional<RSAKey> getPublicKeyRef(const std::string& name, const std::string& type);
  static CertificateTrust getTrustFromCertificate(const std::string& path);
  // `certificate` holds the DER bytes of a certificate.
  static CertificateTrust getTrustFromCertificatePubString(std::string_view certificate);
  static std::optional<RSAKey> getPublicKeyRefWithPubString(std::string_view certificate);

  static std::string removeRN(std::string_view text);

  // Makes a 1024-bit key pair, kept under the two tags for good and held
  // for the single-block operations below.
  static bool generateKeyPair();
  // One block with the generated public key (no zero byte added).
  static std::optional<std::string> encryptRSAWithPublicKey1(std::string_view text);
  // One block with the generated private key, read as UTF-8 text.
  static std::optional<std::string> decryptRSAWithPublicKey1(std::string_view base64);
  // Base64 of the kept public key as a SubjectPublicKeyInfo.
  static std::optional<std::string> getX509FormattedPublicKey();
  // Base64 of the kept private key (PKCS #1), without marker lines.
  static std::optional<std::string> getPEMFormattedPrivateKey();

  // The DER length of `length`: one byte below 128, else 0x80 plus the
  // count of big-endian length bytes that follow.
  static Bytes derLength(size_t length);
  // The SubjectPublicKeyInfo of an RSAPublicKey.
  static Bytes subjectPublicKeyInfo(const Bytes& rsaPublicKey);

 private:
  mutable std::mutex mutex_;
  std::optional<RSAKey> publicKey_;  // never filled
  std::optional<RSAKey> generatedPublic_;
  std::optional<RSAKey> generatedPrivate_;
};

}  // namespace mirevo
