// The property-list reader over any bytes, and the banner data read from
// what it gives: a value or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Classes/Home/AdDataModel.h"
#include "Common/PropertyListReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = mirevo::PropertyListReader::read(text);
  if (!read && read.error().message.empty()) std::abort();
  for (bool withTitles : {false, true}) {
    const auto model = mirevo::AdDataModel::fromPropertyList(text, withTitles);
    if (model && !withTitles && !(*model)->adTitleArray().empty()) std::abort();
  }
  return 0;
}
