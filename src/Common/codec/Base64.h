#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Common/codec/Bytes.h"

namespace mirevo::codec {

// Standard Base64 (RFC 4648 basic alphabet, "=" padding, no line breaks).
std::string base64Encode(std::string_view bytes);
inline std::string base64Encode(const Bytes& bytes) {
  return base64Encode(asView(bytes));
}

// The bytes of a standard Base64 text; nothing when the text is not one
// (a character outside the alphabet, a line break, a length that is not a
// multiple of 4, or misplaced padding).
std::optional<Bytes> base64Decode(std::string_view text);

// URL-safe Base64 (RFC 4648 section 5) with the "=" padding left off.
std::string base64UrlEncodeNoPadding(std::string_view bytes);

}  // namespace mirevo::codec
