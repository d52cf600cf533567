#pragma once

#include <string>

namespace mirevo::sys {

// A new random UUID as upper-case text, as the platform's UUID class gives it.
std::string newUuidText();

}  // namespace mirevo::sys
