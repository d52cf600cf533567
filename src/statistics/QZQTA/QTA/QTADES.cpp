#include "statistics/QZQTA/QTA/QTADES.h"

#include "Common/codec/Base64.h"
#include "Common/codec/DesCipher.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/Log.h"

// The statistics library's DES names over the shared cipher, so both read
// the stored pin the same way and neither passes a failure off as plain text.
namespace mirevo {
namespace {

codec::CipherOperation operationOf(uint32_t operation) {
  return operation == QTADES::kDecrypt ? codec::CipherOperation::Decrypt : codec::CipherOperation::Encrypt;
}

}  // namespace

std::string QTADES::doCipher(const std::optional<std::string>& bytes, const std::optional<std::string>& key,
                             uint32_t operation, const uint32_t* options) {
  const auto out = codec::desDataCipher(asBytes(bytes.value_or("")), asBytes(key.value_or("")),
                                        operationOf(operation), options);
  return out ? asText(*out) : std::string();
}

std::string QTADES::doEncryptWithData(const std::string& bytes, const std::string& key) {
  return asText(codec::desEncryptToBase64(asBytes(bytes), asBytes(key)));
}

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
  if (action != kEncrypt && action != kDecrypt) {
    sys::Log::error("QTADES", statusName(kParamError));
    return std::nullopt;
  }
  std::optional<Bytes> input = asBytes(text);
  if (action == kDecrypt) input = codec::base64Decode(text);
  if (!input) return std::nullopt;
  const auto outcome = codec::desCipher(operationOf(action), codec::kCipherOptionsECBWithPKCS7, key,
                                        std::string_view(reinterpret_cast<const char*>(input->data()), input->size()));
  if (outcome.status != codec::CipherStatus::Success) {
    // The status name goes to the log, never back as if it were the result.
    sys::Log::error("QTADES", statusName(static_cast<int32_t>(outcome.status)));
    return std::nullopt;
  }
  if (action == kEncrypt) return codec::base64Encode(outcome.bytes);
  std::string plain = asText(outcome.bytes);
  if (!codec::isValidUtf8(plain)) return std::nullopt;
  return plain;
}

std::string QTADES::statusName(int32_t status) {
  if (status == kSuccess) return {};
  return codec::cipherStatusName(static_cast<codec::CipherStatus>(status));
}

}  // namespace mirevo
