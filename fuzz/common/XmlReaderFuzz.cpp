// The XML-to-dictionary reader over any bytes: a dictionary or an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Common/XMLReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto read = mirevo::XMLReader::dictionaryForXMLString(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read && !read->is_object()) std::abort();
  return 0;
}
