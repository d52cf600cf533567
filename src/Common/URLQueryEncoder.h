#pragma once

#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// The URL query-string form of a parameter dictionary: "name=value" pairs
// joined by "&", names in case-insensitive ascending order at each level; an
// entry of a nested dictionary is named by the outer name followed by the
// inner one in square brackets ("outer[inner]"), an element of a list by the
// name followed by "[]"; each name and value percent-encoded (letters,
// digits and "-._~" stay). Texts go as they are, null as the empty text,
// other values as their "%@" text. Nothing for anything but a dictionary
// with entries.
class URLQueryEncoder {
 public:
  static std::string queryString(const Json& params);
};

}  // namespace mirevo
