/*
 * Counts, repairs and converts UTF-8 text, all built on the platform's decodeUtf8At. A position
 * moves on by the length it reports, and a byte where it reports 0 is taken as a one-byte
 * character (U+FFFD where a code point is needed). Code points from U+10000 count as two UTF-16
 * units and all others as one.
 */
#include "Common/codec/Utf8.h"

#include <cstdint>

namespace mirevo::codec {

size_t characterLengthAt(std::string_view text, size_t at) {
  char32_t cp;
  const size_t length = decodeUtf8At(text, at, cp);
  // Moving on by at least one byte keeps every loop over the text advancing, even across malformed
  // bytes.
  return length == 0 ? 1 : length;
}

size_t countCharacters(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += characterLengthAt(text, at)) ++count;
  return count;
}

std::string makeValidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    char32_t cp;
    const size_t n = decodeUtf8At(bytes, at, cp);
    if (n == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD
      // Each byte that starts no sequence gets its own U+FFFD, and decoding resumes at the very
      // next byte.
      ++at;
    } else {
      out.append(bytes.substr(at, n));
      at += n;
    }
  }
  return out;
}

std::u16string utf16Units(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    char32_t cp;
    size_t n = decodeUtf8At(utf8, at, cp);
    if (n == 0) {
      cp = 0xFFFD;
      n = 1;
    }
    at += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // Example for U+1F600: cp becomes 0xF600, the high unit is 0xD800 + 0x3D = 0xD83D and the
      // low unit is 0xDC00 + 0x200 = 0xDE00.
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string prefixOfUtf16Units(std::string_view utf8, size_t units) {
  size_t at = 0;
  size_t taken = 0;
  while (at < utf8.size()) {
    char32_t cp;
    size_t n = decodeUtf8At(utf8, at, cp);
    if (n == 0) {
      cp = 0xFFFD;
      n = 1;
    }
    const size_t width = cp >= 0x10000 ? 2 : 1;
    // With units 3 and the text "ab" followed by U+1F600, taken reaches 2 and 2 + 2 > 3, so only
    // "ab" is returned.
    if (taken + width > units) break;
    taken += width;
    at += n;
  }
  return std::string(utf8.substr(0, at));
}

}  // namespace mirevo::codec
