// Any body as the reverse geocoder's reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Classes/App/GeocoderReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto reading = mirevo::readGeocoderReplyText(std::string_view(reinterpret_cast<const char*>(data), size));
  // A usable reading with a place always has its area.
  if (reading.place.has_value() != reading.areaName.has_value()) std::abort();
  if (!reading.usable && reading.place) std::abort();
  return 0;
}
