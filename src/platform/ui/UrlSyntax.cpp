/*
 * Checks the form of a URL string without parsing it: whether a valid scheme comes before its
 * first colon, and whether it holds any whitespace.
 */
#include "platform/ui/UrlSyntax.h"

#include <algorithm>
#include <cctype>

namespace mirevo::ui {

bool hasUrlScheme(std::string_view url) {
  const auto colon = url.find(':');
  // A colon at the start means an empty scheme, so ":x" has none.
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view scheme = url.substr(0, colon);
  return std::all_of(scheme.begin(), scheme.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

bool hasUrlWhitespace(std::string_view url) {
  return url.find_first_of(" \t\r\n") != std::string_view::npos;
}

}  // namespace mirevo::ui
