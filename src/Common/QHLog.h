#pragma once

#include <string_view>

namespace mirevo {

// The logging helper of the data-access code: the released application
// writes nothing, so every call is dropped.
struct QHLog {
  template <class... Args>
  static void file(std::string_view /*file*/, std::string_view /*function*/, int /*lineNumber*/,
                   std::string_view /*format*/, Args&&... /*args*/) {}
};

}  // namespace mirevo
