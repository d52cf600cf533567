#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "loginlib/VQLoginByteBuffer.h"

namespace mirevo {

// Per-request encipherment of login messages: a fresh 16-character key sent
// in clear in front of the TEA ciphertext, all of it as one-line Base64. The
// reply comes back enciphered under the same key, without the key.
class VQLoginRequestCryptor {
 public:
  static constexpr size_t kKeyLength = 16;

  // 16 characters from digits, lower- and upper-case letters, each equally likely.
  static std::string getRandomKey();
  // The request text, or nothing when the key is shorter than 16 bytes.
  static std::optional<std::string> encryptMsg(const VQLoginBytes& message, std::string_view key);
  // The reply message, or nothing when the reply does not decipher.
  static std::optional<VQLoginBytes> decryptMsg(std::string_view reply, std::string_view key);
};

}  // namespace mirevo
