#pragma once

#include <cstddef>
#include <string_view>

namespace mirevo::sys {

// Reads the code point that starts at byte `at` of `text` into `cp`; returns
// its length in bytes, or 0 when no well-formed sequence starts there
// (overlong forms, surrogates and values past U+10FFFF are not UTF-8).
size_t decodeUtf8At(std::string_view text, size_t at, char32_t& cp);

// True when `bytes` is well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

}  // namespace mirevo::sys
