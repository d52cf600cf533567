#include "loginlib/VQLoginRequestCryptor.h"

#include <array>
#include <cstring>

#include "loginlib/VQLoginBase64.h"
#include "loginlib/VQLoginRandom.h"
#include "loginlib/VQLoginTea.h"

namespace mirevo {
namespace {

constexpr char kKeyAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr unsigned kAlphabetSize = 62;
// Room for the key and the frame of a message of up to 1 KiB (the
// encoder's reserve), the frame adding at most 17 bytes.
constexpr size_t kRequestBytesOnStack = VQLoginRequestCryptor::kKeyLength + 1024 + 17;

}  // namespace

std::string VQLoginRequestCryptor::getRandomKey() {
  // One byte a character, and a byte at or above 248 = 4 × 62 drawn again, so
  // every character is equally likely and the key takes about 16 bytes of
  // the generator rather than a block of 32.
  uint8_t bytes[kKeyLength];
  VQLoginRandom::fill(bytes, sizeof bytes);
  std::string key(kKeyLength, '\0');
  for (size_t i = 0; i < kKeyLength; ++i) {
    while (bytes[i] >= 248) VQLoginRandom::fill(&bytes[i], 1);
    key[i] = kKeyAlphabet[bytes[i] % kAlphabetSize];
  }
  return key;
}

std::optional<std::string> VQLoginRequestCryptor::encryptMsg(const VQLoginBytes& message, std::string_view key) {
  if (key.size() < kKeyLength) return std::nullopt;
  const auto* keyBytes = reinterpret_cast<const uint8_t*>(key.data());
  const auto n = static_cast<uint32_t>(message.size());
  const size_t requestLength = kKeyLength + tea_padded_length(n);
  // The key and the cipher text only pass through on their way to Base64:
  // every login message fits the room on the stack, a larger one takes the heap.
  std::array<uint8_t, kRequestBytesOnStack> onStack;
  VQLoginBytes onHeap;
  uint8_t* request = onStack.data();
  if (requestLength > onStack.size()) {
    onHeap.resize(requestLength);
    request = onHeap.data();
  }
  std::memcpy(request, keyBytes, kKeyLength);
  uint32_t outLength = 0;
  tea_encrypt_message(message.data(), n, keyBytes, request + kKeyLength, &outLength);
  return vqlogin_base64_encode(request, kKeyLength + outLength, kVQLoginBase64MessageFlags);
}

std::optional<VQLoginBytes> VQLoginRequestCryptor::decryptMsg(std::string_view reply, std::string_view key) {
  if (key.size() < kKeyLength) return std::nullopt;
  const VQLoginBytes cipher = VQLoginBase64::dataFromBase64String(reply, kVQLoginBase64MessageFlags);
  if (cipher.size() > UINT32_MAX) return std::nullopt;
  VQLoginBytes out(cipher.size());
  uint32_t outLength = static_cast<uint32_t>(out.size());
  if (!tea_decrypt_message(cipher.data(), static_cast<uint32_t>(cipher.size()),
                           reinterpret_cast<const uint8_t*>(key.data()), out.data(), &outLength)) {
    return std::nullopt;
  }
  out.resize(outLength);
  return out;
}

}  // namespace mirevo
