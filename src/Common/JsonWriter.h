#pragma once

#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// The one writer of every request body and every signed text: compact (no
// blanks between tokens), keys in insertion order, and inside texts the
// backslash, quotation mark, "/" (as "\/"), backspace, form feed, line feed,
// carriage return and tab escaped; other characters are written as UTF-8.
// Servers recompute signatures over this exact text, so it must not change.
class JsonWriter {
 public:
  static std::string write(const Json& value);
  static void write(const Json& value, std::string& out);
};

}  // namespace mirevo
