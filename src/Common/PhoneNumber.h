#pragma once

#include <string>
#include <string_view>

namespace mirevo {

// The characters of a phone number from a server that may reach a
// telephone address: digits, "+" and "-", in their order. Everything else
// (words, blanks, separators a dialler could misread) is left out; an
// empty result means there is nothing to call.
std::string dialableCharacters(std::string_view number);

}  // namespace mirevo
