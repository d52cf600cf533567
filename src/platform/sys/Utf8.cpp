#include "platform/sys/Utf8.h"

#include <cstdint>
#include <cstring>

namespace mirevo::sys {
namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

// U+202A to U+202E (embeddings and overrides) and U+2066 to U+2069 (isolates).
bool isBidirectionalControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

// Characters that show nothing: zero-width spaces, joiners and direction
// marks, the line and paragraph separators, the word joiner and the
// invisible operators, and the byte-order mark (a zero-width no-break space).
bool isInvisibleFormatCharacter(char32_t c) {
  return (c >= 0x200B && c <= 0x200F) || c == 0x2028 || c == 0x2029 || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

// The pictographs an emoji sequence joins: those of the emoji blocks (not
// the regional indicators nor the skin tones, which only follow one) and the
// older symbols drawn as emoji (arrows, technical symbols, shapes,
// dingbats, stars, ©, ®, ™).
bool isPictograph(char32_t c) {
  if (c >= 0x1F000 && c <= 0x1FAFF) return !(c >= 0x1F1E6 && c <= 0x1F1FF) && !(c >= 0x1F3FB && c <= 0x1F3FF);
  return c == 0xA9 || c == 0xAE || c == 0x203C || c == 0x2049 || c == 0x2122 || c == 0x2139 ||
         (c >= 0x2194 && c <= 0x21AA) || (c >= 0x2300 && c <= 0x23FF) || c == 0x24C2 ||
         (c >= 0x25A0 && c <= 0x27BF) || c == 0x2934 || c == 0x2935 || (c >= 0x2B05 && c <= 0x2B55) ||
         c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299;
}

// What may follow a pictograph inside an emoji before a joiner: the emoji
// presentation selector, a skin tone, tag characters.
bool modifiesAPictograph(char32_t c) {
  return c == 0xFE0F || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F);
}

// The character that ends at byte `end` of `text`, and where it starts;
// false when the bytes before `end` end no well-formed character.
bool characterBefore(std::string_view text, size_t end, char32_t& cp, size_t& start) {
  for (size_t length = 1; length <= 4 && length <= end; ++length) {
    if ((static_cast<unsigned char>(text[end - length]) & 0xC0) == 0x80) continue;
    start = end - length;
    return decodeUtf8At(text, start, cp) == length;
  }
  return false;
}

// Whether the joiner at byte `at` (three bytes) joins two pictographs, each
// with what may follow one.
bool joinsAnEmoji(std::string_view text, size_t at) {
  char32_t after;
  if (at + 3 >= text.size() || decodeUtf8At(text, at + 3, after) == 0 || !isPictograph(after)) return false;
  char32_t before;
  for (size_t end = at, start; characterBefore(text, end, before, start); end = start) {
    if (!modifiesAPictograph(before)) return isPictograph(before);
  }
  return false;
}

}  // namespace

size_t decodeUtf8At(std::string_view text, size_t at, char32_t& cp) {
  const auto b0 = static_cast<uint8_t>(text[at]);
  size_t length;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<uint8_t>(text[at + i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

bool isValidUtf8(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    // Runs of ASCII, the bulk of most texts, pass eight bytes at a time.
    if (at + 8 <= bytes.size()) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + at, sizeof word);
      if ((word & 0x8080808080808080ull) == 0) {
        at += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    char32_t cp;
    const size_t n = decodeUtf8At(bytes, at, cp);
    if (n == 0) return false;
    at += n;
  }
  return true;
}

size_t appendPrintableUtf8(std::string_view text, size_t at, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  char32_t c = 0;
  const size_t n = decodeUtf8At(text, at, c);
  if (n == 0 || c < 0x20 || c == 0x7F) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\r') {
      out += "\\r";
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
    return at + 1;
  }
  // The C1 controls (U+0080 to U+009F), which some terminals obey as well;
  // the bidirectional controls, with which a text could reorder what the
  // terminal shows around it; and what shows nothing, with which it could
  // look like another ("help" after a byte-order mark).
  const bool escaped = (c >= 0x80 && c <= 0x9F) || isBidirectionalControl(c) ||
                       (isInvisibleFormatCharacter(c) && !(c == kZeroWidthJoiner && joinsAnEmoji(text, at)));
  if (escaped) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  } else {
    out += text.substr(at, n);
  }
  return at + n;
}

std::string printableUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) at = appendPrintableUtf8(text, at, out);
  return out;
}

}  // namespace mirevo::sys
