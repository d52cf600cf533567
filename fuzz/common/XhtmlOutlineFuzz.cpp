// A fetched web page's outline over any bytes: links always have an address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Common/XHTMLOutline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto outline = mirevo::readXHTMLOutline(std::string(reinterpret_cast<const char*>(data), size));
  for (const auto& link : outline.links) {
    if (link.href.empty()) std::abort();
  }
  return 0;
}
