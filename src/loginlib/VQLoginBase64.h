#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "loginlib/VQLoginByteBuffer.h"

namespace mirevo {

// Flags of the login library's Base64 (a bit set).
enum VQLoginBase64Flags : int {
  kVQLoginBase64NoPadding = 1,  // no "=" at the end
  kVQLoginBase64OneLine = 2,    // no line breaks (otherwise one every 76 characters)
  kVQLoginBase64CRLF = 4,       // line breaks are CR LF instead of LF
  kVQLoginBase64URLSafe = 8,    // "-" and "_" in place of "+" and "/"
};

// What login messages use, and what the ticket store, the jump token and the
// login cookie use.
inline constexpr int kVQLoginBase64MessageFlags = kVQLoginBase64OneLine;
inline constexpr int kVQLoginBase64TokenFlags =
    kVQLoginBase64NoPadding | kVQLoginBase64OneLine | kVQLoginBase64URLSafe;

std::string vqlogin_base64_encode(const uint8_t* bytes, size_t length, int flags);
// Decoding skips every byte outside the chosen alphabet ("=", line breaks,
// spaces, the other alphabet's two characters), wherever it stands; left-over
// symbols at the end give what whole bytes they hold. A text with any
// non-ASCII byte gives empty data. SIZE_MAX as length measures a
// zero-terminated text.
VQLoginBytes vqlogin_base64_decode(const char* text, size_t length, int flags);

class VQLoginBase64 {
 public:
  static std::string base64StringFromData(const VQLoginBytes& data, int flags);
  static VQLoginBytes dataFromBase64String(std::string_view text, int flags);
  // The same with the token flags (URL-safe, unpadded, one line).
  static std::string base64StringFromData(const VQLoginBytes& data) {
    return base64StringFromData(data, kVQLoginBase64TokenFlags);
  }
  static VQLoginBytes dataFromBase64String(std::string_view text) {
    return dataFromBase64String(text, kVQLoginBase64TokenFlags);
  }
};

}  // namespace mirevo
