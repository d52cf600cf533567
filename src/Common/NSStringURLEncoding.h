#pragma once

#include <string>
#include <string_view>

namespace mirevo {

struct NSStringURLEncoding {
  // UTF-8 percent-escaping that keeps letters, digits and "-_.!~*'()"; unlike
  // the query escaping of the request layers it leaves "!*'()" as they are.
  static std::string urlEncodeString(std::string_view text);
};

}  // namespace mirevo
