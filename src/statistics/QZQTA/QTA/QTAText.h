#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/Json.h"

// Text routines the statistics and push clients share.
namespace mirevo::qta {

// Converts between character sets by their IANA names ("GB18030",
// "ISO-8859-1", ...); nothing when a character cannot be converted or the
// set is unknown.
std::optional<std::string> convertCharset(std::string_view text, const std::string& from, const std::string& to);

// A copy for log lines: user and device identifiers (at any depth) masked.
Json redactIdentifiers(const Json& value);

}  // namespace mirevo::qta
