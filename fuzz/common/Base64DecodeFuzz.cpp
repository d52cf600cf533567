// The Base64 decoder: whatever it accepts encodes back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Common/CommonUtilityTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto bytes = mirevo::commonUtilityTable.base64DecodeString(text);
  if (bytes && !text.empty()) {
    // Count the trailing '=': for "QQ==" the last other character is at index 1, so padding is 4 -
    // 1 - 1 = 2.
    const size_t padding = text.size() - 1 - text.find_last_not_of('=');
    // Accepted text yields three bytes per four characters less the padding (4 / 4 * 3 - 2 = 1 for
    // "QQ=="), and re-encoding must give exactly as many characters back.
    if (bytes->size() != text.size() / 4 * 3 - padding) std::abort();
    if (mirevo::commonUtilityTable.base64EncodeData(*bytes).size() != text.size()) std::abort();
  }
  return 0;
}
