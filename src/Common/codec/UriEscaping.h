#pragma once

#include <string>
#include <string_view>

namespace mirevo::codec {

// Percent-escaping of UTF-8 bytes: every byte becomes "%" and two upper-case
// hexadecimal digits except the ASCII letters, the digits and the characters
// of `unreserved`.
std::string percentEscape(std::string_view text, std::string_view unreserved);

// One query component: letters, digits and "-._~" stay, everything else
// (the blank as "%20", never "+") is escaped.
std::string escapeUriComponent(std::string_view text);

// The reverse: "%" and two hexadecimal digits (either case) become that byte;
// everything else is copied, "+" included. A "%" without two hexadecimal
// digits after it is copied as it stands.
std::string unescapeUriComponent(std::string_view text);

// The five HTML special characters as entity references (the blank as
// "&nbsp;") and the system's own single-pass reverse.
std::string escapeHtml(std::string_view text);
std::string unescapeHtml(std::string_view text);

}  // namespace mirevo::codec
