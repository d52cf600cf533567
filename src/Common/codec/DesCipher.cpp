/*
 * Single-DES enciphering over nettle, in three layers. desCipher does the work (key schedule,
 * PKCS#7 padding on the way in, ECB or zero-vector CBC over whole blocks, padding check on the way
 * out) and reports a status. desDataCipher wraps it for byte buffers, logs, and turns failures
 * into nothing. The Base64 and text forms sit on top, always ECB with PKCS#7: they decode Base64
 * before deciphering and encode it after enciphering.
 */
#include "Common/codec/DesCipher.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <string>

#include "Common/codec/Base64.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/Log.h"

namespace mirevo::codec {
namespace {

constexpr size_t kBlock = DES_BLOCK_SIZE;
constexpr std::string_view kLogComponent = "DES";

// Runs the cipher over whole blocks from `src` into `dst` (which may be the
// same buffer); in CBC mode the chain starts from a zero vector.
void cipherBlocks(const des_ctx& ctx, CipherOperation operation, bool ecb, size_t length, uint8_t* dst,
                  const uint8_t* src) {
  const bool encrypt = operation == CipherOperation::Encrypt;
  if (ecb) {
    if (encrypt) {
      des_encrypt(&ctx, length, dst, src);
    } else {
      des_decrypt(&ctx, length, dst, src);
    }
    return;
  }
  // The zero vector is made fresh on every call, so each chain starts alike and the same plain
  // text under the same key always gives the same ciphertext.
  uint8_t iv[kBlock] = {};
  if (encrypt) {
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), kBlock, iv, length, dst, src);
  } else {
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), kBlock, iv, length, dst, src);
  }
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
  // Reached only for a value cast into the enum from outside its named members.
  return "UNKNOWN";
}

CipherOutcome desCipher(CipherOperation operation, std::uint32_t options, std::string_view key,
                        std::string_view input) {
  // Only the first 8 bytes of a longer key are read; anything beyond them has no effect.
  if (key.size() < DES_KEY_SIZE) return {CipherStatus::ParamError, {}};
  const bool padding = (options & kCipherOptionPKCS7Padding) != 0;
  const bool ecb = (options & kCipherOptionECBMode) != 0;

  des_ctx ctx;
  // A weak key still gets its schedule; the platform's cipher accepts weak
  // keys, and the callers' keys are fixed texts.
  des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data()));

  const auto* source = reinterpret_cast<const uint8_t*>(input.data());
  Bytes out;
  if (operation == CipherOperation::Encrypt) {
    out.assign(source, source + input.size());
    if (padding) {
      // Padding always adds 1 to 8 bytes: a 5-byte input gets three bytes of value 3, and a full
      // 8-byte input gets a whole extra block of eights.
      const size_t pad = kBlock - out.size() % kBlock;
      out.insert(out.end(), pad, static_cast<uint8_t>(pad));
    } else if (out.size() % kBlock != 0) {
      return {CipherStatus::AlignmentError, {}};
    }
    // Enciphered in place: the buffer already holds the padded plain text.
    source = out.data();
  } else {
    if (input.size() % kBlock != 0) return {CipherStatus::AlignmentError, {}};
    // An empty input cannot hold a padding byte, and this check keeps out.back() below from
    // running on an empty buffer.
    if (padding && input.empty()) return {CipherStatus::DecodeError, {}};
    out.resize(input.size());
  }
  cipherBlocks(ctx, operation, ecb, out.size(), out.data(), source);

  if (operation == CipherOperation::Decrypt && padding) {
    const uint8_t pad = out.back();
    // The last byte names the pad length; it must be 1 to 8, and every one of those trailing bytes
    // must equal it, else the result is DecodeError.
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
  // A key of another length is only noted here: a longer one still works from its first 8 bytes,
  // and a shorter one fails below as a parameter error.
  if (key.size() != DES_KEY_SIZE) sys::Log::debug(kLogComponent, "Disjoint choices for key size.");
  if (input.empty()) sys::Log::debug(kLogComponent, "Empty plaintext passed in.");

  auto outcome = desCipher(operation, *options, asView(key), asView(input));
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
  // An empty result means failure, since even an empty plain text pads to one block, whose Base64
  // is 12 characters.
  if (!cipher) return {};
  return asBytes(base64Encode(*cipher));
}

std::optional<Bytes> desDecryptFromBase64(const Bytes& base64, const Bytes& key) {
  const auto input = base64Decode(asView(base64));
  if (!input) {
    sys::Log::error(kLogComponent, "Cipher text is not Base64.");
    return std::nullopt;
  }
  return desDataCipher(*input, key, CipherOperation::Decrypt, &kCipherOptionsECBWithPKCS7);
}

TextCipherOutcome desTextCipher(CipherOperation operation, std::string_view key, std::string_view text) {
  std::optional<Bytes> decoded;
  if (operation == CipherOperation::Decrypt) {
    decoded = base64Decode(text);
    // Text that is not Base64 cannot be a ciphertext: the cipher would fail
    // to decode it the same way.
    if (!decoded) return {TextCipherFailure::NotBase64, CipherStatus::DecodeError, {}};
    // The view now points into decoded, which stays alive in this function's scope until desCipher
    // has read it.
    text = asView(*decoded);
  }
  const auto outcome = desCipher(operation, kCipherOptionsECBWithPKCS7, key, text);
  if (outcome.status != CipherStatus::Success) return {TextCipherFailure::Cipher, outcome.status, {}};
  if (operation == CipherOperation::Encrypt) {
    return {TextCipherFailure::None, CipherStatus::Success, base64Encode(outcome.bytes)};
  }
  std::string plain = asText(outcome.bytes);
  // Deciphered bytes that are not valid UTF-8 are refused even when the padding checked out.
  if (!isValidUtf8(plain)) return {TextCipherFailure::NotUtf8, CipherStatus::DecodeError, {}};
  return {TextCipherFailure::None, CipherStatus::Success, std::move(plain)};
}

}  // namespace mirevo::codec
