#include "Common/codec/DesCipher.h"

#include <nettle/des.h>

#include <cstring>
#include <string>

#include "Common/codec/Base64.h"
#include "platform/sys/Log.h"

namespace mirevo::codec {
namespace {

constexpr size_t kBlock = DES_BLOCK_SIZE;
constexpr std::string_view kLogComponent = "DES";

std::string_view view(const Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

const char* cipherStatusName(CipherStatus status) {
  switch (status) {
    case CipherStatus::Success: return "SUCCESS";
    case CipherStatus::ParamError: return "PARAM ERROR";
    case CipherStatus::BufferTooSmall: return "BUFFER TOO SMALL";
    case CipherStatus::MemoryFailure: return "MEMORY FAILURE";
    case CipherStatus::AlignmentError: return "ALIGNMENT";
    case CipherStatus::DecodeError: return "DECODE ERROR";
    case CipherStatus::Unimplemented: return "UNIMPLEMENTED";
  }
  return "UNKNOWN";
}

CipherOutcome desCipher(CipherOperation operation, std::uint32_t options, std::string_view key,
                        std::string_view input) {
  if (key.size() < DES_KEY_SIZE) return {CipherStatus::ParamError, {}};
  const bool padding = (options & kCipherOptionPKCS7Padding) != 0;
  const bool ecb = (options & kCipherOptionECBMode) != 0;

  des_ctx ctx;
  // A weak key still gets its schedule; the platform's cipher accepts weak
  // keys, and the callers' keys are fixed texts.
  des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data()));

  Bytes data(input.begin(), input.end());
  if (operation == CipherOperation::Encrypt) {
    if (padding) {
      const size_t pad = kBlock - data.size() % kBlock;
      data.insert(data.end(), pad, static_cast<uint8_t>(pad));
    } else if (data.size() % kBlock != 0) {
      return {CipherStatus::AlignmentError, {}};
    }
  } else {
    if (data.size() % kBlock != 0) return {CipherStatus::AlignmentError, {}};
    if (padding && data.empty()) return {CipherStatus::DecodeError, {}};
  }

  Bytes out(data.size());
  uint8_t chain[kBlock] = {};  // CBC only: the zero vector, then the last cipher block
  for (size_t at = 0; at < data.size(); at += kBlock) {
    uint8_t* dst = out.data() + at;
    const uint8_t* src = data.data() + at;
    if (operation == CipherOperation::Encrypt) {
      uint8_t block[kBlock];
      for (size_t i = 0; i < kBlock; ++i) block[i] = ecb ? src[i] : static_cast<uint8_t>(src[i] ^ chain[i]);
      des_encrypt(&ctx, kBlock, dst, block);
      std::memcpy(chain, dst, kBlock);
    } else {
      des_decrypt(&ctx, kBlock, dst, src);
      if (!ecb) {
        for (size_t i = 0; i < kBlock; ++i) dst[i] ^= chain[i];
        std::memcpy(chain, src, kBlock);
      }
    }
  }

  if (operation == CipherOperation::Decrypt && padding) {
    const uint8_t pad = out.back();
    if (pad == 0 || pad > kBlock) return {CipherStatus::DecodeError, {}};
    for (size_t i = out.size() - pad; i < out.size(); ++i) {
      if (out[i] != pad) return {CipherStatus::DecodeError, {}};
    }
    out.resize(out.size() - pad);
  }
  return {CipherStatus::Success, std::move(out)};
}

std::optional<Bytes> desDataCipher(const Bytes& input, const Bytes& key, CipherOperation operation,
                                   const std::uint32_t* options) {
  if (options == nullptr) {
    sys::Log::error(kLogComponent, "CCOptions * pkcs7 cannot be NULL.");
    return std::nullopt;
  }
  if (key.size() != DES_KEY_SIZE) sys::Log::debug(kLogComponent, "Disjoint choices for key size.");
  if (input.empty()) sys::Log::debug(kLogComponent, "Empty plaintext passed in.");

  auto outcome = desCipher(operation, *options, view(key), view(input));
  switch (outcome.status) {
    case CipherStatus::Success:
      return std::move(outcome.bytes);
    case CipherStatus::ParamError:
      sys::Log::error(kLogComponent, "Problem creating the context, ccStatus == " +
                                         std::to_string(static_cast<int>(outcome.status)) + ".");
      return std::nullopt;
    default:
      sys::Log::error(kLogComponent, "Problem with encipherment ccStatus == " +
                                         std::to_string(static_cast<int>(outcome.status)));
      return std::nullopt;
  }
}

Bytes desEncryptToBase64(const Bytes& plain, const Bytes& key) {
  const auto cipher = desDataCipher(plain, key, CipherOperation::Encrypt, &kCipherOptionsECBWithPKCS7);
  if (!cipher) return {};
  return asBytes(base64Encode(*cipher));
}

std::optional<Bytes> desDecryptFromBase64(const Bytes& base64, const Bytes& key) {
  const auto input = base64Decode(view(base64));
  if (!input) {
    sys::Log::error(kLogComponent, "Cipher text is not Base64.");
    return std::nullopt;
  }
  return desDataCipher(*input, key, CipherOperation::Decrypt, &kCipherOptionsECBWithPKCS7);
}

}  // namespace mirevo::codec
