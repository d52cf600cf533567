#include "Common/NetworkCommon/DES.h"

#include "Common/codec/Base64.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/Log.h"

namespace mirevo {
namespace {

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

std::optional<Bytes> DES::doDecryptWithData(const Bytes& base64, std::string_view keyStr) {
  return doDecryptWithData(base64, asBytes(keyStr));
}

std::optional<Bytes> DES::doCipher(const Bytes& input, const Bytes& key, Operation operation,
                                   const std::uint32_t* options) {
  return codec::desDataCipher(input, key, operation, options);
}

sys::Result<std::string> DES::doCipher(std::string_view text, std::string_view key, Operation operation) {
  std::string input;
  if (operation == kDecrypt) {
    const auto decoded = codec::base64Decode(text);
    // Text that is not Base64 cannot be a ciphertext: the cipher would fail
    // to decode it the same way.
    if (!decoded) return statusError(codec::CipherStatus::DecodeError);
    input = asText(*decoded);
  } else {
    input = std::string(text);
  }
  auto outcome = codec::desCipher(operation, codec::kCipherOptionsECBWithPKCS7, key, input);
  if (outcome.status != codec::CipherStatus::Success) return statusError(outcome.status);

  std::string output = asText(outcome.bytes);
  if (operation == kEncrypt) return codec::base64Encode(output);
  if (!codec::isValidUtf8(output)) {
    sys::Log::error("DES", "Deciphered bytes are not UTF-8 text.");
    return sys::Error{kDESErrorDomain, static_cast<int>(codec::CipherStatus::DecodeError),
                      "Deciphered bytes are not UTF-8 text."};
  }
  return output;
}

}  // namespace mirevo
