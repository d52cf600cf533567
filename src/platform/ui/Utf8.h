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
// `text` as a keyboard enters it, one key a whole character: a character
// with the combining marks, variation selectors, skin-tone modifiers and tag
// characters that follow it, and what a zero-width joiner joins to it (an
// emoji family); a flag's two regional indicators; a keycap. Invalid bytes
// become U+FFFD, a key each.
std::vector<std::string> keys(std::string_view text);

}  // namespace mirevo::ui::utf8
