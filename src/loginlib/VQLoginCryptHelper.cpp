/*
 * Turns texts into lower-case hexadecimal digests and runs AES-128-CBC with PKCS7 padding over
 * them. Nettle supplies the SHA-2 family and the cipher, the shared codec supplies MD5, SHA-1, hex
 * and UTF-8 checks, and the login Base64 helper carries the ciphertext. Encryption pads, encrypts
 * in place and Base64-encodes. Decryption reverses those steps and refuses bad lengths, bad
 * padding or output that is not UTF-8. The two-argument forms derive their IV from the MD5 of a
 * configured setting text.
 */
#include "loginlib/VQLoginCryptHelper.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/sha2.h>

#include <array>
#include <cstring>

#include "Common/codec/Digest.h"
#include "Common/codec/Utf8.h"
#include "loginlib/VQLoginBase64.h"
#include "loginlib/VQLoginByteBuffer.h"

namespace mirevo {
namespace {

// The SHA-2 digests, which the shared codec does not offer.
template <class Ctx, size_t Size>
std::string digestHex(std::string_view text, void (*init)(Ctx*),
                      void (*update)(Ctx*, size_t, const uint8_t*),
                      void (*digest)(Ctx*, size_t, uint8_t*)) {
  // One-shot hashing: init, a single update over the whole text, then digest into a stack buffer
  // of the algorithm's size, rendered as lower-case hex of twice Size characters.
  Ctx ctx;
  init(&ctx);
  update(&ctx, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
  uint8_t out[Size];
  digest(&ctx, Size, out);
  return codec::hexString(out, Size, codec::HexCase::Lower);
}

// A text's bytes in a zero-filled 33-byte buffer (texts of up to 32 bytes);
// the cipher takes the first 16.
std::array<uint8_t, 33> keyBuffer(std::string_view text) {
  // Value-initialised, so texts shorter than 16 bytes are filled out with zeros; longer texts are
  // cut, and only the first 16 bytes reach AES-128.
  std::array<uint8_t, 33> buffer{};
  std::memcpy(buffer.data(), text.data(), std::min<size_t>(text.size(), 32));
  return buffer;
}

// The first 16 hex characters of the MD5 digest serve as the IV's bytes; the setting is read again
// on every call.
std::string ivForTwoArgumentForm() { return VQLoginCryptHelper::md5(kVQLoginAESIVText.value()).substr(0, 16); }

}  // namespace

std::string VQLoginCryptHelper::md5(std::string_view text) {
  return codec::hexString(codec::md5(text), codec::HexCase::Lower);
}
std::string VQLoginCryptHelper::sha1(std::string_view text) {
  return codec::hexString(codec::sha1(text), codec::HexCase::Lower);
}
std::string VQLoginCryptHelper::sha224(std::string_view text) {
  // Nettle's SHA-224 shares SHA-256's update function, as SHA-384 below shares SHA-512's.
  return digestHex<sha224_ctx, SHA224_DIGEST_SIZE>(text, sha224_init, sha256_update, sha224_digest);
}
std::string VQLoginCryptHelper::sha256(std::string_view text) {
  return digestHex<sha256_ctx, SHA256_DIGEST_SIZE>(text, sha256_init, sha256_update, sha256_digest);
}
std::string VQLoginCryptHelper::sha384(std::string_view text) {
  return digestHex<sha384_ctx, SHA384_DIGEST_SIZE>(text, sha384_init, sha512_update, sha384_digest);
}
std::string VQLoginCryptHelper::sha512(std::string_view text) {
  return digestHex<sha512_ctx, SHA512_DIGEST_SIZE>(text, sha512_init, sha512_update, sha512_digest);
}

std::optional<std::string> VQLoginCryptHelper::AESEncrypt(std::string_view plain, std::string_view key,
                                                          std::string_view iv) {
  const auto keyBytes = keyBuffer(key);
  // Not const: the CBC routine advances the IV buffer while it runs.
  auto ivBytes = keyBuffer(iv);
  aes128_ctx ctx;
  aes128_set_encrypt_key(&ctx, keyBytes.data());
  // PKCS7 always adds 1 to 16 bytes: 5 bytes of input get 11 bytes of value 11, and 16 bytes get a
  // whole extra block of value 16.
  const size_t padding = AES_BLOCK_SIZE - plain.size() % AES_BLOCK_SIZE;
  VQLoginBytes data(plain.begin(), plain.end());
  data.insert(data.end(), padding, static_cast<uint8_t>(padding));
  cbc_aes128_encrypt(&ctx, ivBytes.data(), data.size(), data.data(), data.data());
  return VQLoginBase64::base64StringFromData(data, kVQLoginBase64TokenFlags);
}

std::optional<std::string> VQLoginCryptHelper::AESDecrypt(std::string_view base64, std::string_view key,
                                                          std::string_view iv) {
  VQLoginBytes data = VQLoginBase64::dataFromBase64String(base64, kVQLoginBase64TokenFlags);
  // A non-empty multiple of the block size means at least 16 bytes, so the padding walk below
  // cannot run before the start of the buffer.
  if (data.empty() || data.size() % AES_BLOCK_SIZE != 0) return std::nullopt;
  const auto keyBytes = keyBuffer(key);
  auto ivBytes = keyBuffer(iv);
  aes128_ctx ctx;
  aes128_set_decrypt_key(&ctx, keyBytes.data());
  // Decrypts in place; the generic cbc_decrypt takes AES's block function through a cast to
  // Nettle's cipher function type.
  cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes128_decrypt), AES_BLOCK_SIZE, ivBytes.data(),
              data.size(), data.data(), data.data());
  const uint8_t padding = data.back();
  // The last byte must be 1 to 16, and every padding byte must equal it, or the whole result is
  // refused.
  if (padding == 0 || padding > AES_BLOCK_SIZE) return std::nullopt;
  for (size_t i = data.size() - padding; i < data.size(); ++i) {
    if (data[i] != padding) return std::nullopt;
  }
  std::string text(data.begin(), data.end() - padding);
  // Decrypted bytes come back as text only when they form valid UTF-8.
  if (!codec::isValidUtf8(text)) return std::nullopt;
  return text;
}

std::optional<std::string> VQLoginCryptHelper::AESEncrypt(std::string_view plain, std::string_view key) {
  // Both two-argument forms use the same derived IV, so this output decrypts with the two-argument
  // AESDecrypt and the same key.
  return AESEncrypt(plain, key, ivForTwoArgumentForm());
}

std::optional<std::string> VQLoginCryptHelper::AESDecrypt(std::string_view base64, std::string_view key) {
  return AESDecrypt(base64, key, ivForTwoArgumentForm());
}

}  // namespace mirevo
