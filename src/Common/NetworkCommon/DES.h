#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Common/codec/Bytes.h"
#include "Common/codec/DesCipher.h"
#include "platform/sys/Error.h"

namespace mirevo {

inline constexpr const char* kDESErrorDomain = "DESErrorDomain";

// Single DES, ECB mode, PKCS#7 padding, with standard Base64 on the
// enciphered side; the key is the first 8 bytes of what is passed. The one
// symmetric cipher of the request layers. Stateless; any thread.
//
// Deciphering with a wrong key or damaged input gives nothing (or an error
// from the text form) rather than bytes that would pass for plain text.
class DES {
 public:
  using Operation = codec::CipherOperation;
  static constexpr Operation kEncrypt = Operation::Encrypt;
  static constexpr Operation kDecrypt = Operation::Decrypt;

  // Data forms: enciphering gives the Base64 characters of the ciphertext
  // (empty only for a key shorter than 8 bytes).
  static Bytes doEncryptWithData(const Bytes& plain, const Bytes& key);
  static Bytes doEncryptWithString(std::string_view plain, std::string_view key);
  static Bytes doEncryptWithStringAndData(std::string_view plain, const Bytes& key);
  static std::optional<Bytes> doDecryptWithData(const Bytes& base64, const Bytes& key);
  static std::optional<Bytes> doDecryptWithString(std::string_view base64, std::string_view key);
  static std::optional<Bytes> doDecryptWithStringAndData(std::string_view base64, const Bytes& key);
  static std::optional<Bytes> doDecryptWithData(const Bytes& base64, std::string_view keyStr);

  // The core of the data forms; `options` is the option word (3: PKCS#7 and ECB).
  static std::optional<Bytes> doCipher(const Bytes& input, const Bytes& key, Operation operation,
                                       const std::uint32_t* options);

  // The text form: Base64 text of the ciphertext, or the deciphered UTF-8
  // text. A failure is an error in kDESErrorDomain whose code is the cipher
  // status and whose message is its name ("DECODE ERROR", ...); deciphered
  // bytes that are not UTF-8 are an error too.
  static sys::Result<std::string> doCipher(std::string_view text, std::string_view key, Operation operation);
};

}  // namespace mirevo
