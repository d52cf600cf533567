#pragma once

#include <string>
#include <string_view>

namespace mirevo {

// What of a phone text from a server may reach a telephone address: its
// first run of dialable characters (digits, "+" and "-"), with the blanks
// and parentheses inside the run left out. A word or any other character
// ends the number, so an extension written after it ("转 2") is never
// dialled as part of it. A run of fewer than three digits is no number:
// the result is then empty, and nothing is offered for a call.
std::string dialableCharacters(std::string_view number);

}  // namespace mirevo
