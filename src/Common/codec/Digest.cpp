/*
 * Thin wrappers over nettle's MD5, SHA-1 and HMAC routines. Each one-shot function runs init or
 * key setup, a single update, and then writes the digest into a fixed-size array. Base64 and hex
 * renderings of those digests are built on top.
 */
#include "Common/codec/Digest.h"

#include <nettle/md5.h>
#include <nettle/sha1.h>

#include "Common/codec/Base64.h"
#include "Common/codec/Bytes.h"

namespace mirevo::codec {
namespace {

const uint8_t* u8(std::string_view bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

}  // namespace

Md5Digest md5(std::string_view bytes) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, bytes.size(), u8(bytes));
  Md5Digest out{};
  md5_digest(&ctx, out.size(), out.data());
  return out;
}

Sha1Digest sha1(std::string_view bytes) {
  sha1_ctx ctx;
  sha1_init(&ctx);
  sha1_update(&ctx, bytes.size(), u8(bytes));
  Sha1Digest out{};
  sha1_digest(&ctx, out.size(), out.data());
  return out;
}

Sha1Digest hmacSha1(std::string_view key, std::string_view message) {
  hmac_sha1_ctx ctx;
  hmac_sha1_set_key(&ctx, key.size(), u8(key));
  hmac_sha1_update(&ctx, message.size(), u8(message));
  Sha1Digest out{};
  hmac_sha1_digest(&ctx, out.size(), out.data());
  return out;
}

std::string sha1Base64(std::string_view text) {
  const auto digest = sha1(text);
  return base64Encode(asView(digest));
}

std::string hmacSha1Base64(std::string_view key, std::string_view message) {
  // Only this form cuts at the first zero byte: with key "k\0x" the HMAC is keyed with "k" alone,
  // while sha1Base64 hashes every byte.
  const auto digest = hmacSha1(untilFirstNul(key), untilFirstNul(message));
  return base64Encode(asView(digest));
}

HmacMd5::HmacMd5(std::string_view key) { hmac_md5_set_key(&ctx_, key.size(), u8(key)); }

void HmacMd5::update(std::string_view bytes) { hmac_md5_update(&ctx_, bytes.size(), u8(bytes)); }

// nettle resets the context to its keyed start after producing a digest, so the same object can
// sign a further message with the same key.
Md5Digest HmacMd5::digest() {
  Md5Digest out{};
  hmac_md5_digest(&ctx_, out.size(), out.data());
  return out;
}

std::string hexString(const std::uint8_t* bytes, std::size_t size, HexCase letterCase) {
  const char* digits = letterCase == HexCase::Lower ? "0123456789abcdef" : "0123456789ABCDEF";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    // High nibble first: byte 0xAB gives "ab" or "AB", so the text is always twice the byte count.
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 0x0F]);
  }
  return out;
}

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Any other character, such as 'G' or a space, gives -1.
  return -1;
}

std::string_view untilFirstNul(std::string_view text) {
  const auto nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

}  // namespace mirevo::codec
