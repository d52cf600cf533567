/*
 * Implements the loopback main gateway's key exchange on OpenSSL. loginTalk sends the RSA public
 * key, and security deciphers the client's envelope key from loginInfo and answers with a fresh
 * session key sealed under it. moduleEncrypt returns a fixed function-mode table, and secureEcho
 * returns its call's body sealed with the session key. mutex_ guards the lazily made RSA key and
 * both stored keys. secureEcho and the session-key helpers yield nothing until security has
 * succeeded once, and each later success replaces both keys.
 */
#include "tests/gateway/GatewayKeyExchange.h"

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <stdexcept>

#include "tests/gateway/MainGatewayServer.h"

namespace mirevo::testing {
namespace {

// Every reply carries a string "code", and members are merged in after it, so a member named code
// would overwrite it.
Reply envelope(const std::string& code, Json members = Json::object()) {
  Json reply = Json::object();
  reply["code"] = code;
  for (auto& [name, value] : members.items()) reply[name] = value;
  return Reply::json(reply.dump());
}

// Single DES lives in OpenSSL's legacy provider: a library context of its
// own keeps it out of everyone else's way.
OSSL_LIB_CTX* legacyContext() {
  // Made once, on first call. If loading fails, the exception propagates and the next call tries
  // again. The default provider is loaded as well, because fetches in this context see only its
  // own providers.
  static OSSL_LIB_CTX* context = [] {
    OSSL_LIB_CTX* made = OSSL_LIB_CTX_new();
    if (!made || !OSSL_PROVIDER_load(made, "legacy") || !OSSL_PROVIDER_load(made, "default"))
      throw std::runtime_error("OpenSSL's legacy provider (single DES) is not available");
    return made;
  }();
  return context;
}

}  // namespace

struct GatewayKeyExchange::Key {
  EVP_PKEY* pkey = nullptr;
  ~Key() { EVP_PKEY_free(pkey); }
};

GatewayKeyExchange::GatewayKeyExchange() = default;
GatewayKeyExchange::~GatewayKeyExchange() = default;

// Callers hold mutex_. The key is generated on the first call and reused by every later one.
GatewayKeyExchange::Key& GatewayKeyExchange::key() {
  if (!key_) {
    key_ = std::make_unique<Key>();
    key_->pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(1024));
    if (!key_->pkey) throw std::runtime_error("no RSA key for the loopback gateway");
  }
  return *key_;
}

std::string GatewayKeyExchange::base64(const std::string& bytes) {
  // Base64 needs 4 characters per 3 input bytes, rounded up, and EVP_EncodeBlock adds a closing
  // NUL. For example, 5 bytes take 4*2+1 = 9.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  // Keeping only the count written drops the NUL.
  out.resize(static_cast<size_t>(std::max(n, 0)));
  return out;
}

std::optional<std::string> GatewayKeyExchange::unbase64(const std::string& text) {
  // EVP_DecodeBlock decodes whole quartets only, so text whose length is not a multiple of 4 is
  // refused.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3 + 1, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  size_t length = static_cast<size_t>(n);
  // EVP_DecodeBlock counts padding as zero bytes, so each trailing '=' takes one off. For example,
  // "QQ==" decodes to 3 bytes, which are cut to 1.
  for (auto it = text.rbegin(); it != text.rend() && *it == '=' && length > 0; ++it) --length;
  out.resize(length);
  return out;
}

std::optional<std::string> GatewayKeyExchange::des(bool encipher, const std::string& key,
                                                   const std::string& data) {
  // DES reads only the first 8 key bytes, so a longer key is used by its prefix.
  if (key.size() < 8) return std::nullopt;
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(legacyContext(), "DES-ECB", nullptr);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  std::optional<std::string> result;
  // The spare bytes cover the padding block that enciphering can add.
  std::string out(data.size() + 16, '\0');
  int written = 0;
  int last = 0;
  if (cipher && context &&
      EVP_CipherInit_ex(context, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                        nullptr, encipher ? 1 : 0) == 1 &&
      EVP_CipherUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &written,
                       reinterpret_cast<const unsigned char*>(data.data()),
                       static_cast<int>(data.size())) == 1 &&
      EVP_CipherFinal_ex(context, reinterpret_cast<unsigned char*>(out.data()) + written, &last) == 1) {
    // When deciphering, the final step strips the padding and fails on malformed padding, which
    // leaves the result empty.
    out.resize(static_cast<size_t>(written + last));
    result = std::move(out);
  }
  EVP_CIPHER_CTX_free(context);
  EVP_CIPHER_free(cipher);
  return result;
}

std::string GatewayKeyExchange::publicKeyText() {
  std::lock_guard lock(mutex_);
  unsigned char* der = nullptr;
  // Produces the DER SubjectPublicKeyInfo, which i2d_PUBKEY allocates into der because der starts
  // null. A negative length gives empty text.
  const int length = i2d_PUBKEY(key().pkey, &der);
  std::string info(reinterpret_cast<const char*>(der), static_cast<size_t>(std::max(length, 0)));
  OPENSSL_free(der);
  // Every byte is complemented before encoding, so the text is not plain DER Base64.
  for (auto& byte : info) byte = static_cast<char>(~static_cast<unsigned char>(byte));
  return base64(info);
}

std::optional<std::string> GatewayKeyExchange::decipherPieces(const std::string& cipherText) {
  std::lock_guard lock(mutex_);
  std::string joined;
  size_t start = 0;
  // The <= lets the piece after the last bar, or the whole text when there is no bar, be read too.
  // For example, "a|b" gives "a" and then "b", after which start is 4 and exceeds the size of 3.
  while (start <= cipherText.size()) {
    const size_t bar = std::min(cipherText.find('|', start), cipherText.size());
    const auto block = unbase64(cipherText.substr(start, bar - start));
    if (!block) return std::nullopt;
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key().pkey, nullptr);
    // 256 bytes exceed what a 1024-bit key can decipher to, so the buffer always suffices.
    std::string plain(256, '\0');
    size_t length = plain.size();
    const bool ok = context && EVP_PKEY_decrypt_init(context) == 1 &&
                    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
                    EVP_PKEY_decrypt(context, reinterpret_cast<unsigned char*>(plain.data()), &length,
                                     reinterpret_cast<const unsigned char*>(block->data()),
                                     block->size()) == 1;
    EVP_PKEY_CTX_free(context);
    // Every piece ends with the zero byte the client adds.
    if (!ok || length == 0 || plain[length - 1] != '\0') return std::nullopt;
    joined.append(plain, 0, length - 1);
    start = bar + 1;
  }
  return joined;
}

Reply GatewayKeyExchange::loginTalk() { return envelope("0", Json{{"pubKey", publicKeyText()}}); }

Reply GatewayKeyExchange::security(const MainGatewayCall& call) {
  // A missing body, or a loginInfo that is not a string, gets code 8.
  const Json loginInfo = call.body ? call.body->value("loginInfo", Json()) : Json();
  if (!loginInfo.is_string()) return envelope("8", Json{{"msg", "需要key"}});
  const auto plain = decipherPieces(loginInfo.get<std::string>());
  if (!plain) return envelope("11", Json{{"msg", "解密失败"}});
  // Parsed without exceptions: text that is not JSON becomes a discarded value rather than an
  // object and falls through to code 10.
  const Json sealed = Json::parse(*plain, nullptr, false);
  const Json key = sealed.is_object() ? sealed.value("envelopeKey", Json()) : Json();
  if (!key.is_string() || key.get<std::string>().size() != 28)
    return envelope("10", Json{{"msg", "envelopeKey错误"}});

  // Four random bytes spelled as eight lowercase hex digits form the session key. For example,
  // 0x1f 0xa0 0x00 0x9c gives "1fa0009c", whose 8 characters fill a DES key.
  unsigned char random[4];
  RAND_bytes(random, sizeof random);
  static const char kHex[] = "0123456789abcdef";
  std::string session;
  for (const unsigned char byte : random) {
    session += kHex[byte >> 4];
    session += kHex[byte & 0x0F];
  }
  // Sealed under the envelope key outside the lock, since des touches no member.
  const auto sealedSession = des(true, key.get<std::string>(), session);
  {
    std::lock_guard lock(mutex_);
    envelopeKey_ = key.get<std::string>();
    sessionKey_ = session;
  }
  return envelope("0", Json{{"sessionKey", base64(*sealedSession)}});
}

Json GatewayKeyExchange::moduleTable() {
  // The table is keyed by function id, and moduleEncrypt returns each entry's type, status and
  // encrypt flag unchanged.
  return Json::parse(R"({
    "order/secureEcho": {"type": 1, "status": 1, "encrypt": true},
    "order/typeTwo": {"type": 2, "status": 0, "encrypt": true},
    "order/plainInfo": {"type": 2, "status": 1, "encrypt": false},
    "order/closed": {"type": 1, "status": 0, "encrypt": false}
  })");
}

Reply GatewayKeyExchange::moduleEncrypt(const MainGatewayCall& call) const {
  // Only a body whose "version" is the string "1" gets the table; no body, or any other version,
  // gets code 1.
  if (!call.body || call.body->value("version", "") != "1") return envelope("1", Json{{"msg", "参数错误"}});
  return envelope("0", Json{{"modules", moduleTable()}});
}

Reply GatewayKeyExchange::secureEcho(const MainGatewayCall& call) const {
  // The call must be marked "encrypted", and its body, or an empty object when there is none, is
  // echoed inside an inner reply.
  if (call.field("encrypted") != "true") return envelope("7", Json{{"msg", "加密失败"}});
  Json inner = Json::object();
  inner["code"] = "0";
  inner["result"] = Json{{"echo", call.body.value_or(Json::object())}};
  const auto sealed = encipherWithSessionKey(inner.dump());
  // With no session key yet, sealing fails and code 9 is returned; otherwise code 6 carries the
  // sealed inner reply under "des".
  if (!sealed) return envelope("9", Json{{"msg", "没有生成指纹。需要先调用key接口得到指纹"}});
  return envelope("6", Json{{"des", *sealed}});
}

std::optional<std::string> GatewayKeyExchange::envelopeKey() const {
  std::lock_guard lock(mutex_);
  return envelopeKey_;
}

std::optional<std::string> GatewayKeyExchange::sessionKey() const {
  std::lock_guard lock(mutex_);
  return sessionKey_;
}

std::optional<std::string> GatewayKeyExchange::decipherWithSessionKey(const std::string& base64Text) const {
  // The key is read under the lock and deciphering runs unlocked. The result is empty with no
  // session, with text that is not Base64, or with bad padding.
  const auto key = sessionKey();
  const auto bytes = unbase64(base64Text);
  if (!key || !bytes) return std::nullopt;
  return des(false, *key, *bytes);
}

std::optional<std::string> GatewayKeyExchange::encipherWithSessionKey(const std::string& plain) const {
  const auto key = sessionKey();
  if (!key) return std::nullopt;
  const auto sealed = des(true, *key, plain);
  if (!sealed) return std::nullopt;
  return base64(*sealed);
}

}  // namespace mirevo::testing
