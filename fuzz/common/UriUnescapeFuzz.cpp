// The query unescaper: never reads past the text, and escaping what it gives
// and unescaping again is stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Common/NetworkCommon/URICode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string plain = mirevo::URICode::unescapeURIComponent(text);
  if (plain.size() > text.size()) std::abort();
  if (mirevo::URICode::unescapeURIComponent(mirevo::URICode::escapeURIComponent(plain)) != plain) std::abort();
  return 0;
}
