#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mirevo {

// DES routines of the statistics library (single DES, as the stored pin was
// enciphered with it). Byte strings travel as std::string.
class QTADES {
 public:
  enum Operation : uint32_t { kEncrypt = 0, kDecrypt = 1 };
  enum Option : uint32_t { kOptionPKCS7Padding = 1, kOptionECBMode = 2 };

  // Status numbers of the cipher, as the one-call form names them.
  enum Status : int32_t {
    kSuccess = 0,
    kParamError = -4300,
    kBufferTooSmall = -4301,
    kMemoryFailure = -4302,
    kAlignmentError = -4303,
    kDecodeError = -4304,
    kUnimplemented = -4305,
  };

  // The core: odd arguments leave a note in the log; a failing cipher gives
  // nothing (a wrong key or damaged input must not pass for plain text).
  static std::string doCipher(const std::optional<std::string>& bytes, const std::optional<std::string>& key,
                              uint32_t operation, const uint32_t* options);

  static std::string doEncryptWithData(const std::string& bytes, const std::string& key);
  static std::string doEncryptWithString(const std::string& text, const std::string& key);
  static std::string doEncryptWithStringAndData(const std::string& text, const std::string& key);
  static std::string doDecryptWithData(const std::string& base64, const std::string& key);
  static std::string doDecryptWithString(const std::string& base64, const std::string& key);
  static std::string doDecryptWithStringAndData(const std::string& base64, const std::string& key);
  static std::string doDecryptWithDataKeyStr(const std::string& base64, const std::string& key);

  // The one-call form: deciphers Base64 text to UTF-8 text or enciphers text
  // to Base64. Nothing when the cipher fails (its status name is logged) or
  // the deciphered bytes are not UTF-8.
  static std::optional<std::string> doCipher(const std::string& text, const std::string& key, uint32_t action);

  static std::string statusName(int32_t status);
};

}  // namespace mirevo
