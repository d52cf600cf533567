#pragma once

#include <optional>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// A coordinate as the address services take it: "%f" (six decimals) with a
// point, whatever the process's locale.
std::string coordinateText(double degrees);

// A coordinate the services sent: a finite number, or a text that is one
// whole decimal number; nothing for anything else (missing, null, "abc").
std::optional<double> coordinateValue(const Json& value);

}  // namespace mirevo
