#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mirevo::sys {

// Reads the code point that starts at byte `at` of `text` into `cp`; returns
// its length in bytes, or 0 when no well-formed sequence starts there
// (overlong forms, surrogates and values past U+10FFFF are not UTF-8).
size_t decodeUtf8At(std::string_view text, size_t at, char32_t& cp);

// True when `bytes` is well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

// `text` safe to print on a terminal: control characters (C0, DEL, C1), the
// bidirectional embeddings, overrides and isolates, the invisible format
// characters (zero-width spaces and joiners, direction marks, line and
// paragraph separators, the word joiner, invisible operators, the byte-order
// mark) and bytes that do not form UTF-8 written as escapes ("\n", "\x1B",
// "\xFF", "\u009B", "\u202E"), so that nothing printed drives the terminal,
// reorders what it shows or hides what it holds; the rest as it is. A
// zero-width joiner inside an emoji sequence, which draws as one emoji,
// stays.
std::string printableUtf8(std::string_view text);
// Appends the printable form of the character at byte `at` of `text` (of
// the byte there, when it starts none) to `out`; returns the byte after it.
size_t appendPrintableUtf8(std::string_view text, size_t at, std::string& out);

}  // namespace mirevo::sys
