#pragma once

#include <string>
#include <string_view>

namespace mirevo {

// SHA-1 and HMAC-SHA1 of texts, written as standard Base64 (28 characters,
// never hexadecimal). Stateless; any thread.
class SHA1 {
 public:
  // Over every UTF-8 byte of the text, zero bytes included.
  static std::string SHA1Digest(std::string_view text);
  // Key and message are read as C strings: each ends at its first zero byte.
  static std::string hmac_sha1(std::string_view key, std::string_view text);
};

}  // namespace mirevo
