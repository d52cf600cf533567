#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/Settings.h"

namespace mirevo {

// The fixed text whose MD5 gives the IV of the two-argument AES routines.
inline const sys::Setting kVQLoginAESIVText{"LOGIN_AES_IV_TEXT", "VQLoginIVText1"};

// Hexadecimal digests and an AES-128-CBC routine pair of the login library.
class VQLoginCryptHelper {
 public:
  // Lower-case hexadecimal digests of the text's UTF-8 bytes.
  static std::string md5(std::string_view text);
  static std::string sha1(std::string_view text);
  static std::string sha224(std::string_view text);
  static std::string sha256(std::string_view text);
  static std::string sha384(std::string_view text);
  static std::string sha512(std::string_view text);

  // AES-128-CBC with PKCS7 padding; key and IV are the first 16 bytes of the
  // texts, zero-filled. Results travel as URL-safe unpadded Base64.
  static std::optional<std::string> AESEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
  static std::optional<std::string> AESDecrypt(std::string_view base64, std::string_view key, std::string_view iv);
  static std::optional<std::string> AESEncrypt(std::string_view plain, std::string_view key);
  static std::optional<std::string> AESDecrypt(std::string_view base64, std::string_view key);
};

}  // namespace mirevo
