// The DES decoders (text form and data forms) over any Base64-ish text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Common/NetworkCommon/DES.h"
#include "Common/codec/Base64.h"
#include "platform/sys/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every failed decipherment is logged; the log is not under test here.
  static const bool quiet = (mirevo::sys::Log::setSinkForTesting([](mirevo::sys::Log::Level, const std::string&) {}), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto textForm = mirevo::DES::doCipher(text, "12345678", mirevo::DES::kDecrypt);
  const auto dataForm = mirevo::DES::doDecryptWithString(text, "12345678");
  // Whatever deciphers must encipher back to the same cipher bytes.
  if (dataForm) {
    const auto again = mirevo::DES::doEncryptWithData(*dataForm, mirevo::asBytes("12345678"));
    if (mirevo::codec::base64Decode(mirevo::asText(again)) != mirevo::codec::base64Decode(text)) std::abort();
  }
  if (textForm && !dataForm) std::abort();
  // Raw bytes through the core as well.
  const std::uint32_t options = 3;
  (void)mirevo::DES::doCipher(mirevo::asBytes(text), mirevo::asBytes("12345678"), mirevo::DES::kDecrypt, &options);
  return 0;
}
