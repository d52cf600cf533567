#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Json.h"

namespace mirevo {

// Signature of main-gateway requests. "sign" is the HMAC-MD5, keyed with the
// "st" text, of "sv" "1" followed by each listed field's name and value (no
// separators), in URL-safe Base64 without padding (22 characters). No stored
// key takes part, so the server recomputes it from the fields it receives.

// Returns {"st", "sv", "sign"}, or nothing when a listed name has no text
// value in `values` (a value that is not text counts as none). The list is used in the
// order given.
std::optional<Json> qzapisign_sign(const Json& values, const std::vector<std::string>& order);

// Writes the wall-clock time in milliseconds since 1970 as decimal text into
// `buffer` and returns its first character (inside `buffer`).
const char* currentTimeMillis(char (&buffer)[21]);

// Writes the decimal text of `value` into the end of `buffer` (terminating
// zero in the last byte) and returns its first character. Only base 10 is
// supported; any other base gives nullptr and writes nothing.
const char* qzapisign_ltoa(std::int64_t value, char (&buffer)[21], int base);

}  // namespace mirevo
