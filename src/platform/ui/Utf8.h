#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mirevo::ui::utf8 {

// Texts are UTF-8; lengths, ranges and cursor positions of the views count
// code points ("characters"). Invalid bytes count as one character each.

std::vector<char32_t> decode(std::string_view text);
std::string encode(char32_t c);
std::string encode(const std::vector<char32_t>& chars);
size_t length(std::string_view text);
// The characters [from, from + count) of `text`; clipped to its end.
std::string substr(std::string_view text, size_t from, size_t count = std::string::npos);
// `text` with the characters [from, from + count) replaced by `replacement`.
std::string replace(std::string_view text, size_t from, size_t count, std::string_view replacement);

// --- editing a long text near a place already known (a field typed into at
// its end), at a cost that grows with the edit, not with the text; offsets
// are in bytes and lie on character boundaries
// The offset `count` characters after `offset`, or before it; clipped to the
// text.
size_t offsetAfter(std::string_view text, size_t offset, size_t count);
size_t offsetBefore(std::string_view text, size_t offset, size_t count);
// Replaces the bytes [begin, end) of `text`, which holds `length`
// characters, with `replacement`, and returns how many characters it then
// holds: as `length` would count it, bytes that do not form UTF-8 included
// (a sequence cut short at either edge may be completed across it).
size_t replaceBytes(std::string& text, size_t length, size_t begin, size_t end, std::string_view replacement);

// `text` as a keyboard enters it, one key a whole character: a character
// with the combining marks, variation selectors, skin-tone modifiers and tag
// characters that follow it, and what a zero-width joiner joins to it (an
// emoji family); a flag's two regional indicators; a keycap. Invalid bytes
// become U+FFFD, a key each.
std::vector<std::string> keys(std::string_view text);
// The key at `offset` (a boundary), as `keys` makes it; `offset` moves past it.
std::string nextKey(std::string_view text, size_t& offset);

// How much of what a person typed an answer echoes, in characters.
constexpr size_t kEchoedCharacters = 80;
// `text` safe to print on a terminal, as `sys::printableUtf8` writes it
// (the log's own lines pass the same escaping).
std::string printable(std::string_view text);
// What a person typed, as an answer echoes it: printable, and cut after
// `limit` characters (at a character's end) with "…".
std::string echoed(std::string_view text, size_t limit = kEchoedCharacters);

}  // namespace mirevo::ui::utf8
