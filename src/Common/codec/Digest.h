#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nettle/hmac.h>

namespace mirevo::codec {

using Md5Digest = std::array<std::uint8_t, 16>;
using Sha1Digest = std::array<std::uint8_t, 20>;

Md5Digest md5(std::string_view bytes);
Sha1Digest sha1(std::string_view bytes);
Sha1Digest hmacSha1(std::string_view key, std::string_view message);

// HMAC-MD5 fed in pieces, for signers that join their message from parts
// without building it first.
class HmacMd5 {
 public:
  explicit HmacMd5(std::string_view key);

  void update(std::string_view bytes);
  Md5Digest digest();

 private:
  hmac_md5_ctx ctx_;
};

// Standard Base64 of the SHA-1 of a text's bytes (28 characters).
std::string sha1Base64(std::string_view text);
// Standard Base64 of the HMAC-SHA1 of `message` keyed with `key`, both taken
// as C strings: each ends at its first zero byte.
std::string hmacSha1Base64(std::string_view key, std::string_view message);

enum class HexCase { Lower, Upper };
std::string hexString(const std::uint8_t* bytes, std::size_t size, HexCase letterCase);
template <std::size_t N>
std::string hexString(const std::array<std::uint8_t, N>& digest, HexCase letterCase) {
  return hexString(digest.data(), N, letterCase);
}

// The value of one hexadecimal digit (either case), or -1.
int hexDigitValue(char c);

// The part of a text before its first zero byte: the platform's C-string
// view of a text, which some digests are defined over.
std::string_view untilFirstNul(std::string_view text);

}  // namespace mirevo::codec
