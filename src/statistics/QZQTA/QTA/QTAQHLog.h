#pragma once

#include <string_view>

namespace mirevo {

// The library's logging entry for its cipher notes. It deliberately writes
// nothing: those notes would otherwise reveal what the pin routines saw.
class QTAQHLog {
 public:
  static void file(std::string_view file, std::string_view function, int lineNumber, std::string_view format);
};

}  // namespace mirevo
