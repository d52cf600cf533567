#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Common/codec/Bytes.h"

namespace mirevo::codec {

enum class CipherOperation : int { Encrypt = 0, Decrypt = 1 };

// Statuses with the platform's numbers, so logs read as they always have.
enum class CipherStatus : int {
  Success = 0,
  ParamError = -4300,
  BufferTooSmall = -4301,
  MemoryFailure = -4302,
  AlignmentError = -4303,
  DecodeError = -4304,
  Unimplemented = -4305,
};

// "PARAM ERROR", "DECODE ERROR", ...; "SUCCESS" for Success.
const char* cipherStatusName(CipherStatus status);

// Option word bits: PKCS#7 padding and electronic-codebook mode (without the
// ECB bit the mode is CBC with a zero vector).
inline constexpr std::uint32_t kCipherOptionPKCS7Padding = 1;
inline constexpr std::uint32_t kCipherOptionECBMode = 2;
inline constexpr std::uint32_t kCipherOptionsECBWithPKCS7 = kCipherOptionPKCS7Padding | kCipherOptionECBMode;

struct CipherOutcome {
  CipherStatus status = CipherStatus::Success;
  Bytes bytes;  // empty unless status is Success
};

// Single DES over `input` with the first 8 bytes of `key`. A key shorter than
// 8 bytes is a parameter error; padding is checked on deciphering.
CipherOutcome desCipher(CipherOperation operation, std::uint32_t options, std::string_view key,
                        std::string_view input);

// The byte-buffer core shared by the DES routine's data forms and the helper
// table: notes odd arguments in the log and goes on, logs failures, and gives
// the output, or nothing when the cipher failed (a wrong key or damaged
// input must not pass for plain text). `options` must not be null.
std::optional<Bytes> desDataCipher(const Bytes& input, const Bytes& key, CipherOperation operation,
                                   const std::uint32_t* options);

// The data forms of the DES routine: enciphering gives the Base64 characters
// of the ciphertext (ECB, PKCS#7); deciphering takes such characters.
Bytes desEncryptToBase64(const Bytes& plain, const Bytes& key);
std::optional<Bytes> desDecryptFromBase64(const Bytes& base64, const Bytes& key);

// Where the text form stopped short.
enum class TextCipherFailure { None, NotBase64, Cipher, NotUtf8 };

struct TextCipherOutcome {
  TextCipherFailure failure = TextCipherFailure::None;
  // The cipher's status; DecodeError also for input that is not Base64 and
  // for deciphered bytes that are not UTF-8.
  CipherStatus status = CipherStatus::Success;
  std::string text;  // empty unless failure is None
};

// The text form (ECB, PKCS#7): enciphering gives the Base64 text of the
// ciphertext; deciphering takes such a text and gives the plain text, which
// must be UTF-8. Logs nothing, so each caller reports a failure its own way.
TextCipherOutcome desTextCipher(CipherOperation operation, std::string_view key, std::string_view text);

}  // namespace mirevo::codec
