// The HTML unescaper over any bytes; escaping then unescaping gives the text back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Common/NetworkCommon/URICode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string plain = mirevo::URICode::unescapeHTML(text);
  // Every reference decodes to fewer bytes than it takes ("&#133;", 6, to
  // "...", 3, is the longest result), so the text never grows.
  if (plain.size() > text.size()) std::abort();
  if (mirevo::URICode::unescapeHTML(mirevo::URICode::escapeHTML(text)) != text) std::abort();
  return 0;
}
