#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/sys/Json.h"
#include "tests/gateway/LoopbackServer.h"

namespace mirevo::testing {

struct MainGatewayCall;

// The main gateway's side of the key exchange, on OpenSSL alone (none of
// the client's routines): its own 1024-bit RSA key, made at first use and
// sent as the Base64 of the complemented SubjectPublicKeyInfo; the
// envelope key read from the "|"-joined PKCS #1 v1.5 pieces of "loginInfo";
// a session key of its own making, sent DES-enciphered under the envelope
// key; the table of function modes; and DES with the session key for
// enciphered bodies and "des" replies. Thread-safe.
class GatewayKeyExchange {
 public:
  // The type-4 function of the mode table: echoes its deciphered body in a
  // code "6" reply.
  static constexpr const char* kEncipheredFunction = "order/secureEcho";

  GatewayKeyExchange();
  ~GatewayKeyExchange();
  GatewayKeyExchange(const GatewayKeyExchange&) = delete;
  GatewayKeyExchange& operator=(const GatewayKeyExchange&) = delete;

  Reply loginTalk();
  Reply security(const MainGatewayCall& call);
  Reply moduleEncrypt(const MainGatewayCall& call) const;
  Reply secureEcho(const MainGatewayCall& call) const;

  static Json moduleTable();

  // The gateway's key as "loginTalk" sends it.
  std::string publicKeyText();
  std::optional<std::string> envelopeKey() const;
  std::optional<std::string> sessionKey() const;

  // DES (ECB, PKCS #7) with the session key, Base64 on the enciphered side.
  std::optional<std::string> decipherWithSessionKey(const std::string& base64) const;
  std::optional<std::string> encipherWithSessionKey(const std::string& plain) const;

  // The pieces of `cipherText` deciphered with the gateway's key and
  // joined, each piece's closing zero byte taken off.
  std::optional<std::string> decipherPieces(const std::string& cipherText);

  // DES of `data` under the first 8 bytes of `key` (OpenSSL's legacy DES).
  static std::optional<std::string> des(bool encipher, const std::string& key, const std::string& data);
  static std::string base64(const std::string& bytes);
  static std::optional<std::string> unbase64(const std::string& text);

 private:
  struct Key;
  Key& key();

  mutable std::mutex mutex_;
  std::unique_ptr<Key> key_;
  std::optional<std::string> envelopeKey_;
  std::optional<std::string> sessionKey_;
};

}  // namespace mirevo::testing
