/*
 * Maps the statistics library's DES entry points onto the shared codec functions, with std::string
 * carrying raw bytes through `asBytes` and `asText`. The named encrypt and decrypt variants all
 * forward to one data form each. Failures come back as an empty string or, for the one-call form,
 * as nothing.
 */
#include "statistics/QZQTA/QTA/QTADES.h"

#include "Common/codec/DesCipher.h"
#include "platform/sys/Log.h"

// The statistics library's DES names over the shared cipher, so both read
// the stored pin the same way and neither passes a failure off as plain text.
namespace mirevo {
namespace {

// Any number other than kDecrypt, an invalid one included, maps to Encrypt. The one-call form
// rejects invalid numbers before reaching this.
codec::CipherOperation operationOf(uint32_t operation) {
  return operation == QTADES::kDecrypt ? codec::CipherOperation::Decrypt : codec::CipherOperation::Encrypt;
}

}  // namespace

std::string QTADES::doCipher(const std::optional<std::string>& bytes, const std::optional<std::string>& key,
                             uint32_t operation, const uint32_t* options) {
  // An absent input or key is passed as empty bytes. The options pointer is passed through
  // unchanged.
  const auto out = codec::desDataCipher(asBytes(bytes.value_or("")), asBytes(key.value_or("")),
                                        operationOf(operation), options);
  // A failure returns an empty string, which cannot be told apart from an empty result.
  return out ? asText(*out) : std::string();
}

std::string QTADES::doEncryptWithData(const std::string& bytes, const std::string& key) {
  return asText(codec::desEncryptToBase64(asBytes(bytes), asBytes(key)));
}

// Text and data are the same byte string here, so both forms share one path.
std::string QTADES::doEncryptWithString(const std::string& text, const std::string& key) {
  return doEncryptWithData(text, key);
}

std::string QTADES::doEncryptWithStringAndData(const std::string& text, const std::string& key) {
  return doEncryptWithData(text, key);
}

std::string QTADES::doDecryptWithData(const std::string& base64, const std::string& key) {
  const auto plain = codec::desDecryptFromBase64(asBytes(base64), asBytes(key));
  return plain ? asText(*plain) : std::string();
}

std::string QTADES::doDecryptWithString(const std::string& base64, const std::string& key) {
  return doDecryptWithData(base64, key);
}

std::string QTADES::doDecryptWithStringAndData(const std::string& base64, const std::string& key) {
  return doDecryptWithData(base64, key);
}

std::string QTADES::doDecryptWithDataKeyStr(const std::string& base64, const std::string& key) {
  return doDecryptWithData(base64, key);
}

std::optional<std::string> QTADES::doCipher(const std::string& text, const std::string& key, uint32_t action) {
  // Checked before `operationOf`, so an action of 2 is refused rather than being enciphered.
  if (action != kEncrypt && action != kDecrypt) {
    sys::Log::error("QTADES", statusName(kParamError));
    return std::nullopt;
  }
  auto outcome = codec::desTextCipher(operationOf(action), key, text);
  // The status name goes to the log, never back as if it were the result.
  if (outcome.failure == codec::TextCipherFailure::Cipher) {
    sys::Log::error("QTADES", statusName(static_cast<int32_t>(outcome.status)));
  }
  if (outcome.failure != codec::TextCipherFailure::None) return std::nullopt;
  return std::move(outcome.text);
}

std::string QTADES::statusName(int32_t status) {
  // Success has no name, so logging it would give empty text.
  if (status == kSuccess) return {};
  return codec::cipherStatusName(static_cast<codec::CipherStatus>(status));
}

}  // namespace mirevo
