#pragma once

#include <string_view>

namespace mirevo::ui {

// Whether `url` begins with a scheme: one or more letters, digits, "+", "-"
// or "." before its first ":" ("tel:…", "https://…").
bool hasUrlScheme(std::string_view url);

// Whether `url` holds a space, tab or line break, which no address may.
bool hasUrlWhitespace(std::string_view url);

}  // namespace mirevo::ui
