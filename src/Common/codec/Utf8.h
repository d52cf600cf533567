#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/sys/Utf8.h"

namespace mirevo::codec {

// The platform's readers: `decodeUtf8At` (one code point, 0 when no
// well-formed sequence starts there) and `isValidUtf8`.
using sys::decodeUtf8At;
using sys::isValidUtf8;

// Length in bytes of the character at byte `at`: a well-formed code point,
// or a single byte that starts none (which counts as one character).
size_t characterLengthAt(std::string_view text, size_t at);

// Number of characters (code points, each malformed byte counting as one).
size_t countCharacters(std::string_view text);

// The text with every byte that starts no well-formed sequence replaced by
// U+FFFD; well-formed sequences are kept as they are.
std::string makeValidUtf8(std::string_view bytes);

// The UTF-16 code units of a UTF-8 text, as the platform's texts hold them;
// a malformed sequence becomes U+FFFD.
std::u16string utf16Units(std::string_view utf8);

// The longest start of a UTF-8 text that takes at most `units` UTF-16 code
// units, cut between code points only: a character of two units (a
// surrogate pair) that would not fit whole is left out. A malformed byte
// counts as one unit and is kept as it is.
std::string prefixOfUtf16Units(std::string_view utf8, size_t units);

}  // namespace mirevo::codec
