#pragma once

#include <string>
#include <string_view>

namespace mirevo::codec {

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);

// The UTF-16 code units of a UTF-8 text, as the platform's texts hold them;
// a malformed sequence becomes U+FFFD.
std::u16string utf16Units(std::string_view utf8);

}  // namespace mirevo::codec
