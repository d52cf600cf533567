#include "statistics/QZQTA/QTA/QTADES.h"

#include <nettle/des.h>

#include <array>
#include <cstring>

#include "statistics/QZQTA/QTA/QTAQHLog.h"
#include "statistics/QZQTA/QTA/QTAText.h"

namespace mirevo {
namespace {

constexpr size_t kBlock = DES_BLOCK_SIZE;
constexpr uint32_t kPkcs7AndEcb = QTADES::kOptionPKCS7Padding | QTADES::kOptionECBMode;

void note(std::string_view text) { QTAQHLog::file(__FILE__, "doCipher", __LINE__, text); }

// A streaming DES cipher in ECB or CBC (zero vector) mode. With padding, the
// decipher side holds back the last whole block until the final step, where
// the padding is checked and removed.
class DesCipher {
 public:
  DesCipher(const std::string& key, uint32_t operation, uint32_t options)
      : encrypt_(operation == QTADES::kEncrypt),
        padding_((options & QTADES::kOptionPKCS7Padding) != 0),
        ecb_((options & QTADES::kOptionECBMode) != 0) {
    des_set_key(&ctx_, reinterpret_cast<const uint8_t*>(key.data()));
  }

  void update(std::string_view input, std::string& out) {
    pending_.append(input);
    size_t keep = pending_.size() % kBlock;
    if (!encrypt_ && padding_ && keep == 0 && !pending_.empty()) keep = kBlock;
    const size_t whole = pending_.size() - keep;
    for (size_t at = 0; at < whole; at += kBlock) out += block(std::string_view(pending_).substr(at, kBlock));
    pending_.erase(0, whole);
  }

  int32_t finish(std::string& out) {
    if (encrypt_) {
      if (!padding_) return pending_.empty() ? QTADES::kSuccess : QTADES::kAlignmentError;
      const auto pad = static_cast<char>(kBlock - pending_.size());
      pending_.append(static_cast<size_t>(pad), pad);
      out += block(pending_);
      return QTADES::kSuccess;
    }
    if (!padding_) return pending_.empty() ? QTADES::kSuccess : QTADES::kAlignmentError;
    if (pending_.size() != kBlock) return pending_.empty() ? QTADES::kDecodeError : QTADES::kAlignmentError;
    const std::string last = block(pending_);
    const auto pad = static_cast<uint8_t>(last.back());
    if (pad == 0 || pad > kBlock) return QTADES::kDecodeError;
    for (size_t i = kBlock - pad; i < kBlock; ++i) {
      if (static_cast<uint8_t>(last[i]) != pad) return QTADES::kDecodeError;
    }
    out.append(last, 0, kBlock - pad);
    return QTADES::kSuccess;
  }

 private:
  std::string block(std::string_view in) {
    std::array<uint8_t, kBlock> src{};
    std::array<uint8_t, kBlock> dst{};
    std::memcpy(src.data(), in.data(), kBlock);
    if (encrypt_) {
      if (!ecb_) {
        for (size_t i = 0; i < kBlock; ++i) src[i] ^= chain_[i];
      }
      des_encrypt(&ctx_, kBlock, dst.data(), src.data());
      chain_ = dst;
    } else {
      des_decrypt(&ctx_, kBlock, dst.data(), src.data());
      if (!ecb_) {
        for (size_t i = 0; i < kBlock; ++i) dst[i] ^= chain_[i];
      }
      chain_ = src;
    }
    return std::string(reinterpret_cast<const char*>(dst.data()), kBlock);
  }

  des_ctx ctx_{};
  bool encrypt_;
  bool padding_;
  bool ecb_;
  std::array<uint8_t, kBlock> chain_{};
  std::string pending_;
};

std::string base64OrEmpty(const std::string& text) { return qta::base64Decode(text).value_or(std::string()); }

}  // namespace

std::string QTADES::doCipher(const std::optional<std::string>& bytes, const std::optional<std::string>& key,
                             uint32_t operation, const uint32_t* options) {
  if (!bytes) note("PlainText object cannot be nil.");
  if (!key) note("Symmetric key object cannot be nil.");
  if (!options) note("CCOptions * pkcs7 cannot be NULL.");
  if (!key || key->size() != kBlock) note("Disjoint choices for key size.");
  if (!bytes || bytes->empty()) note("Empty plaintext passed in.");

  // A missing or short key cannot make a cipher context.
  if (!key || key->size() < kBlock) {
    note("Problem creating the context, ccStatus == -4300.");
    return {};
  }
  DesCipher cipher(key->substr(0, kBlock), operation, options ? *options : 0);
  std::string out;
  cipher.update(bytes ? std::string_view(*bytes) : std::string_view(), out);
  if (const int32_t status = cipher.finish(out); status != kSuccess) {
    note("Problem with encipherment ccStatus == " + std::to_string(status));
  }
  return out;
}

std::string QTADES::doEncryptWithData(const std::string& bytes, const std::string& key) {
  return qta::base64Encode(doCipher(bytes, key, kEncrypt, &kPkcs7AndEcb));
}

std::string QTADES::doEncryptWithString(const std::string& text, const std::string& key) {
  return doEncryptWithData(text, key);
}

std::string QTADES::doEncryptWithStringAndData(const std::string& text, const std::string& key) {
  return doEncryptWithData(text, key);
}

std::string QTADES::doDecryptWithData(const std::string& base64, const std::string& key) {
  const auto decoded = qta::base64Decode(base64);
  return doCipher(decoded, key, kDecrypt, &kPkcs7AndEcb);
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
  if (action != kEncrypt && action != kDecrypt) return statusName(kParamError);
  const bool decrypt = action == kDecrypt;
  const std::string input = decrypt ? base64OrEmpty(text) : text;
  if (key.size() < kBlock) return statusName(kParamError);
  // The one-shot buffer: the input plus one block, rounded down to whole blocks.
  const size_t capacity = (input.size() + kBlock) / kBlock * kBlock;
  DesCipher cipher(key.substr(0, kBlock), decrypt ? kDecrypt : kEncrypt, kPkcs7AndEcb);
  std::string out;
  cipher.update(input, out);
  const int32_t status = cipher.finish(out);
  if (status != kSuccess) return statusName(status);
  if (out.size() > capacity) return statusName(kBufferTooSmall);
  if (!decrypt) return qta::base64Encode(out);
  if (!qta::isValidUtf8(out)) return std::nullopt;
  return out;
}

std::string QTADES::statusName(int32_t status) {
  switch (status) {
    case kParamError: return "PARAM ERROR";
    case kBufferTooSmall: return "BUFFER TOO SMALL";
    case kMemoryFailure: return "MEMORY FAILURE";
    case kAlignmentError: return "ALIGNMENT";
    case kDecodeError: return "DECODE ERROR";
    case kUnimplemented: return "UNIMPLEMENTED";
    default: return {};
  }
}

}  // namespace mirevo
