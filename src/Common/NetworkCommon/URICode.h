#pragma once

#include <string>
#include <string_view>

namespace mirevo {

// Percent-escaping of one URI component and its reverse, and escaping of the
// five HTML special characters and its reverse. Stateless; any thread.
class URICode {
 public:
  // UTF-8 bytes as "%XX" except letters, digits and "-._~" ("a b" -> "a%20b").
  static std::string escapeURIComponent(std::string_view text);
  // "%XX" (either case) to the byte; "+" stays "+". Bytes of 0x80 and above
  // come back as they were escaped, so escaped UTF-8 returns as UTF-8.
  static std::string unescapeURIComponent(std::string_view text);
  static std::string escapeHTML(std::string_view text);
  // Single pass: "&amp;lt;" gives "&lt;"; unknown references stay as written.
  static std::string unescapeHTML(std::string_view text);
};

}  // namespace mirevo
