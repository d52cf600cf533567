#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/Json.h"

// Text routines the statistics and push clients share.
namespace mirevo::qta {

bool isValidUtf8(std::string_view bytes);
// The text with every byte that starts no well-formed sequence replaced by U+FFFD.
std::string makeValidUtf8(std::string_view bytes);

// Converts between character sets by their IANA names ("GB18030",
// "ISO-8859-1", ...); nothing when a character cannot be converted or the
// set is unknown.
std::optional<std::string> convertCharset(std::string_view text, const std::string& from, const std::string& to);

// Standard Base64 with "=" padding; decoding requires the padding and
// accepts no other character.
std::string base64Encode(std::string_view bytes);
std::optional<std::string> base64Decode(std::string_view text);

// A copy for log lines: user and device identifiers (at any depth) masked.
Json redactIdentifiers(const Json& value);

}  // namespace mirevo::qta
