/*
 * Static entry points over the codec's DES routines. The byte and string overloads convert their
 * arguments with asBytes and pass them on to desEncryptToBase64 or desDecryptFromBase64. The text
 * form of doCipher turns the codec's failure result into a logged sys::Error.
 */
#include "Common/NetworkCommon/DES.h"

#include "platform/sys/Log.h"

namespace mirevo {
namespace {

// Logs the status name under the DES tag and wraps it as an error whose code is the numeric
// status.
sys::Error statusError(codec::CipherStatus status) {
  const std::string name = codec::cipherStatusName(status);
  sys::Log::error("DES", name);
  return sys::Error{kDESErrorDomain, static_cast<int>(status), name};
}

}  // namespace

Bytes DES::doEncryptWithData(const Bytes& plain, const Bytes& key) { return codec::desEncryptToBase64(plain, key); }

Bytes DES::doEncryptWithString(std::string_view plain, std::string_view key) {
  return doEncryptWithData(asBytes(plain), asBytes(key));
}

Bytes DES::doEncryptWithStringAndData(std::string_view plain, const Bytes& key) {
  return doEncryptWithData(asBytes(plain), key);
}

std::optional<Bytes> DES::doDecryptWithData(const Bytes& base64, const Bytes& key) {
  return codec::desDecryptFromBase64(base64, key);
}

std::optional<Bytes> DES::doDecryptWithString(std::string_view base64, std::string_view key) {
  return doDecryptWithData(asBytes(base64), asBytes(key));
}

std::optional<Bytes> DES::doDecryptWithStringAndData(std::string_view base64, const Bytes& key) {
  return doDecryptWithData(asBytes(base64), key);
}

// The string-key overload; it is picked over the Bytes-key one when the key is passed as text.
std::optional<Bytes> DES::doDecryptWithData(const Bytes& base64, std::string_view keyStr) {
  return doDecryptWithData(base64, asBytes(keyStr));
}

std::optional<Bytes> DES::doCipher(const Bytes& input, const Bytes& key, Operation operation,
                                   const std::uint32_t* options) {
  return codec::desDataCipher(input, key, operation, options);
}

sys::Result<std::string> DES::doCipher(std::string_view text, std::string_view key, Operation operation) {
  auto outcome = codec::desTextCipher(operation, key, text);
  // On success the text is moved out of the outcome.
  if (outcome.failure == codec::TextCipherFailure::None) return std::move(outcome.text);
  if (outcome.failure == codec::TextCipherFailure::NotUtf8) {
    sys::Log::error("DES", "Deciphered bytes are not UTF-8 text.");
    // Output that is not UTF-8 keeps the cipher status as the code but gets a fixed message
    // instead of a status name.
    return sys::Error{kDESErrorDomain, static_cast<int>(outcome.status), "Deciphered bytes are not UTF-8 text."};
  }
  // Input that is not Base64 is refused as the cipher refuses a damaged one.
  return statusError(outcome.status);
}

}  // namespace mirevo
