#include "platform/ui/Utf8.h"

#include "platform/sys/Utf8.h"

namespace mirevo::ui::utf8 {
namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

// Decodes one character at `i`, moving `i` past it.
char32_t next(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](size_t k) -> int {
    if (i + k >= s.size()) return -1;
    const auto b = static_cast<unsigned char>(s[i + k]);
    return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
  };
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int need = 0;
  char32_t c = 0;
  if ((b0 & 0xE0) == 0xC0) {
    need = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    need = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    need = 3;
    c = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= need; ++k) {
    const int v = cont(static_cast<size_t>(k));
    if (v < 0) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | static_cast<char32_t>(v);
  }
  i += static_cast<size_t>(need) + 1;
  return c;
}

// Marks that belong to the character before them: combining marks (the
// keycap's included), variation selectors, emoji modifiers, tag characters
// and the zero-width joiner (which joins the next character too).
bool joinsThePrevious(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) ||
         (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF) ||
         c == kZeroWidthJoiner;
}

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// Byte offset of character `index` (or the end).
size_t offsetOf(std::string_view s, size_t index) { return offsetAfter(s, 0, index); }

// A byte that may continue a sequence. Every other byte starts a character,
// whatever comes before it: a lead takes only continuation bytes after it.
bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The longest a lead with its continuation bytes can be: in a run of
// continuation bytes, each at least this far past the run's start stands on
// its own, as no lead reaches it.
constexpr size_t kLongestSequence = 4;

// The boundary before `offset` (a boundary, above 0).
size_t boundaryBefore(std::string_view s, size_t offset) {
  const size_t floor = offset > kLongestSequence ? offset - kLongestSequence : 0;
  size_t start = offset - 1;
  while (start > floor && isContinuation(s[start])) --start;
  if (start > 0 && isContinuation(s[start])) return offset - 1;
  // From a byte that surely starts a character, decode up to `offset`.
  size_t last = start;
  for (size_t i = start; i < offset; next(s, i)) last = i;
  return last;
}

// A boundary at or before `offset` that only the bytes before `offset`
// decide: what comes at and after `offset` cannot move it.
size_t settledBoundaryBefore(std::string_view s, size_t offset) {
  const size_t floor = offset > kLongestSequence ? offset - kLongestSequence : 0;
  for (size_t at = offset; at > floor; --at) {
    if (!isContinuation(s[at - 1])) return at - 1;
  }
  // The text's start; or four continuation bytes, which no lead before them
  // reaches past, so that `offset` itself starts a character.
  return floor == 0 ? 0 : offset;
}

// A boundary at or after `offset` that nothing before `offset` can move: a
// byte that starts a character, the end, or a continuation byte beyond the
// reach of any lead before `offset`.
size_t settledBoundaryAfter(std::string_view s, size_t offset) {
  size_t at = offset;
  while (at < s.size() && at < offset + kLongestSequence - 1 && isContinuation(s[at])) ++at;
  return at;
}

}  // namespace

std::string printable(std::string_view text) { return sys::printableUtf8(text); }

std::string echoed(std::string_view text, size_t limit) {
  std::string out;
  size_t i = 0;
  for (size_t shown = 0; i < text.size() && shown < limit; ++shown) i = sys::appendPrintableUtf8(text, i, out);
  if (i < text.size()) out += "…";
  return out;
}

std::vector<char32_t> decode(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) out.push_back(next(text, i));
  return out;
}

std::string encode(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string nextKey(std::string_view text, size_t& offset) {
  std::string key;
  char32_t previous = 0;
  // Regional indicators in the key so far: two make a flag.
  int indicators = 0;
  while (offset < text.size()) {
    size_t after = offset;
    const char32_t c = next(text, after);
    const bool joins = joinsThePrevious(c) || previous == kZeroWidthJoiner || (isRegionalIndicator(c) && indicators == 1);
    if (!key.empty() && !joins) break;
    if (isRegionalIndicator(c)) ++indicators;
    key += encode(c);
    previous = c;
    offset = after;
  }
  return key;
}

std::vector<std::string> keys(std::string_view text) {
  std::vector<std::string> out;
  for (size_t offset = 0; offset < text.size();) out.push_back(nextKey(text, offset));
  return out;
}

std::string encode(const std::vector<char32_t>& chars) {
  std::string out;
  for (char32_t c : chars) out += encode(c);
  return out;
}

size_t length(std::string_view text) {
  size_t n = 0;
  size_t i = 0;
  while (i < text.size()) {
    next(text, i);
    ++n;
  }
  return n;
}

std::string substr(std::string_view text, size_t from, size_t count) {
  const size_t a = offsetOf(text, from);
  if (count == std::string::npos) return std::string(text.substr(a));
  const size_t b = a + offsetOf(text.substr(a), count);
  return std::string(text.substr(a, b - a));
}

std::string replace(std::string_view text, size_t from, size_t count, std::string_view replacement) {
  const size_t a = offsetOf(text, from);
  const size_t b = a + offsetOf(text.substr(a), count);
  std::string out(text.substr(0, a));
  out += replacement;
  out += text.substr(b);
  return out;
}

size_t offsetAfter(std::string_view text, size_t offset, size_t count) {
  size_t i = offset;
  for (size_t n = 0; n < count && i < text.size(); ++n) next(text, i);
  return i;
}

size_t offsetBefore(std::string_view text, size_t offset, size_t count) {
  size_t i = offset;
  for (size_t n = 0; n < count && i > 0; ++n) i = boundaryBefore(text, i);
  return i;
}

size_t replaceBytes(std::string& text, size_t length, size_t begin, size_t end, std::string_view replacement) {
  // Only the characters about the two edges can change: counted between
  // boundaries that stand in the old text and the new alike.
  const size_t from = settledBoundaryBefore(text, begin);
  const size_t oldTo = settledBoundaryAfter(text, end);
  const size_t before = utf8::length(std::string_view(text).substr(from, oldTo - from));
  text.replace(begin, end - begin, replacement);
  const size_t newTo = oldTo - end + begin + replacement.size();
  return length - before + utf8::length(std::string_view(text).substr(from, newTo - from));
}

}  // namespace mirevo::ui::utf8
