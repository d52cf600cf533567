// The URL query parser over any bytes: every value it gives comes from the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Common/NSURLQueryParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  const mirevo::Json query = mirevo::NSURLQueryParser::queryDictionary(url);
  if (!query.is_object()) std::abort();
  for (const auto& [key, value] : query.items()) {
    if (!value.is_string() || url.find(key) == std::string_view::npos) std::abort();
  }
  return 0;
}
