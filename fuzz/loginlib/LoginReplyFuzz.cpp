// Feeds login replies to the library as the server could send them. The
// first byte chooses the road:
//   'r' the rest is a deciphered reply message, read as it stands;
//   'e' the rest is a reply text, deciphered under a fixed key, then read;
//   'b' the rest is a report reply text (plain Base64), decoded, then read;
//   other: the rest is Base64 text decoded with flags (first byte & 15), and
//          what it decodes to must survive an encode/decode round trip.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "loginlib/VQLoginBase64.h"
#include "loginlib/VQLoginRequestCryptor.h"
#include "loginlib/VQLoginTLVDecoder.h"
#include "loginlib/VQLoginTea.h"

namespace {

constexpr std::string_view kKey = "0123456789abcdef";

void readReply(const mirevo::VQLoginBytes& bytes) {
  mirevo::VQLoginTLVDecoder decoder(bytes);
  if (auto info = decoder.getResponseInfo()) {
    // Touch what a command would read.
    volatile size_t sink = info->errorMessage.size() + info->tgtA2.size() + info->picData.size() + info->pin.size();
    (void)sink;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const mirevo::VQLoginBytes restBytes(data + 1, data + size);
  switch (data[0]) {
    case 'r':
      readReply(restBytes);
      if (restBytes.size() <= UINT32_MAX) {
        mirevo::VQLoginBytes out(restBytes.size());
        uint32_t n = static_cast<uint32_t>(out.size());
        mirevo::tea_decrypt_message(restBytes.data(), static_cast<uint32_t>(restBytes.size()),
                                    reinterpret_cast<const uint8_t*>(kKey.data()), out.data(), &n);
      }
      break;
    case 'e':
      if (auto message = mirevo::VQLoginRequestCryptor::decryptMsg(rest, kKey)) readReply(*message);
      break;
    case 'b':
      readReply(mirevo::VQLoginBase64::dataFromBase64String(rest, mirevo::kVQLoginBase64MessageFlags));
      break;
    default: {
      const int flags = data[0] & 15;
      const auto decoded = mirevo::VQLoginBase64::dataFromBase64String(rest, flags);
      const auto again = mirevo::VQLoginBase64::dataFromBase64String(
          mirevo::VQLoginBase64::base64StringFromData(decoded, flags), flags);
      if (again != decoded) std::abort();
    }
  }
  return 0;
}
