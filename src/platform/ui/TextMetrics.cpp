/*
 * Lays text out under the fixed-width model: text is decoded to code points, each paired with a
 * font, and every position below is a code point index, not a byte offset. layoutGlyphs splits at
 * line breaks into paragraphs, wraps each greedily unless the width is unlimited or only one line
 * is wanted, keeps at most maxLines lines and may cut the last one to fit with an ellipsis. The
 * public measurements (width, size, boundingSize) all go through these helpers.
 */
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Utf8.h"

namespace mirevo::ui {
namespace {

// Tolerance so that a width exactly equal to the limit still fits despite floating-point error.
constexpr double kEpsilon = 1e-9;
constexpr char32_t kEllipsis = 0x2026;

// Only these count as spaces for wrapping; a line break never reaches here because paragraphs are
// split first.
bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// A text as characters with the font of each.
struct Glyphs {
  std::vector<char32_t> chars;
  std::vector<Font> fonts;

  double widthOf(size_t from, size_t to) const {
    double w = 0;
    for (size_t i = from; i < to; ++i) w += TextMetrics::characterWidth(chars[i], fonts[i]);
    return w;
  }
  // Width without the spaces at the end of [from, to).
  double visibleWidth(size_t from, size_t to) const {
    while (to > from && isSpace(chars[to - 1])) --to;
    return widthOf(from, to);
  }
  double lineHeight(size_t from, size_t to, const Font& fallback) const {
    // An empty range has no characters to measure, so it takes the font at that position, or the
    // fallback past the end (an empty last paragraph).
    if (from == to) return from < fonts.size() ? fonts[from].lineHeight() : fallback.lineHeight();
    double h = 0;
    for (size_t i = from; i < to; ++i) h = std::max(h, fonts[i].lineHeight());
    return h > 0 ? h : fallback.lineHeight();
  }
  std::string text(size_t from, size_t to) const {
    // `from` and `to` are code point indexes, re-encoded to UTF-8 here.
    return utf8::encode(std::vector<char32_t>(chars.begin() + static_cast<long>(from), chars.begin() + static_cast<long>(to)));
  }
};

struct Line {
  size_t from;
  size_t to;  // exclusive; trailing spaces included
};

// Greedy wrapping of one paragraph [from, to). Break opportunities are after
// a run of spaces and on both sides of a wide character; `byChar` allows a
// break anywhere.
std::vector<Line> wrapParagraph(const Glyphs& g, size_t from, size_t to, double maxWidth, bool byChar) {
  std::vector<Line> lines;
  // An empty paragraph still yields one empty line, so a blank line keeps its height.
  if (from == to) {
    lines.push_back({from, to});
    return lines;
  }
  // Atoms: the units that stay together on a line.
  std::vector<Line> atoms;
  size_t i = from;
  while (i < to) {
    size_t j = i;
    // A wide character, a space or, with byChar, any character is an atom of one; otherwise a run
    // of narrow non-space characters is. The following spaces join the atom, so "ab  cd" gives the
    // atoms "ab  " and "cd".
    if (byChar || TextMetrics::classify(g.chars[i]) == TextMetrics::CharClass::Wide || isSpace(g.chars[i])) {
      ++j;
    } else {
      while (j < to && !isSpace(g.chars[j]) && TextMetrics::classify(g.chars[j]) != TextMetrics::CharClass::Wide) ++j;
    }
    while (j < to && isSpace(g.chars[j])) ++j;
    atoms.push_back({i, j});
    i = j;
  }
  size_t lineStart = from;
  size_t lineEnd = from;
  for (const auto& atom : atoms) {
    // The line closes before an atom that would overflow it, trailing spaces excluded; lineEnd >
    // lineStart ensures every line takes at least one atom.
    if (lineEnd > lineStart && g.visibleWidth(lineStart, atom.to) > maxWidth + kEpsilon) {
      lines.push_back({lineStart, lineEnd});
      lineStart = lineEnd = atom.from;
    }
    // The atom is alone on the line and still too wide, so it is split across lines.
    if (lineEnd == lineStart && g.visibleWidth(atom.from, atom.to) > maxWidth + kEpsilon) {
      // A word longer than the line is broken between characters.
      size_t k = atom.from;
      while (g.visibleWidth(k, atom.to) > maxWidth + kEpsilon) {
        size_t m = k + 1;
        while (m < atom.to && g.widthOf(k, m + 1) <= maxWidth + kEpsilon) ++m;
        lines.push_back({k, m});
        k = m;
      }
      // The remainder that fits starts the next line and may take more atoms.
      lineStart = k;
    }
    lineEnd = atom.to;
  }
  if (lineEnd > lineStart) lines.push_back({lineStart, lineEnd});
  return lines;
}

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The part of [from, to) that fits `maxWidth` with an ellipsis, by `mode`.
std::string truncate(const Glyphs& g, size_t from, size_t to, double maxWidth, LineBreakMode mode,
                     double& width) {
  // Ellipsis width uses the font of the first character, clamped to the last font, or a default
  // font when there are none.
  const Font& f = g.fonts.empty() ? Font{} : g.fonts[std::min(from, g.fonts.size() - 1)];
  const double e = TextMetrics::characterWidth(kEllipsis, f);
  const std::string ellipsis = utf8::encode(kEllipsis);
  // Clip keeps as many characters as fit and adds no ellipsis.
  if (mode == LineBreakMode::Clip) {
    size_t m = from;
    while (m < to && g.widthOf(from, m + 1) <= maxWidth + kEpsilon) ++m;
    width = g.visibleWidth(from, m);
    return trimRight(g.text(from, m));
  }
  if (mode == LineBreakMode::TruncateHead) {
    // Grows the kept tail leftward while it and a leading ellipsis still fit.
    size_t m = to;
    while (m > from && g.widthOf(m - 1, to) + e <= maxWidth + kEpsilon) --m;
    width = g.widthOf(m, to) + e;
    return ellipsis + g.text(m, to);
  }
  if (mode == LineBreakMode::TruncateMiddle) {
    size_t head = from;
    size_t tail = to;
    bool takeHead = true;
    // Takes one character from the head, then one from the tail, alternately, stopping at the
    // first that would overflow; so the head gets the extra character when the count is odd.
    while (head < tail) {
      const size_t nh = takeHead ? head + 1 : head;
      const size_t nt = takeHead ? tail : tail - 1;
      if (g.widthOf(from, nh) + g.widthOf(nt, to) + e > maxWidth + kEpsilon) break;
      head = nh;
      tail = nt;
      takeHead = !takeHead;
    }
    width = g.widthOf(from, head) + g.widthOf(tail, to) + e;
    return g.text(from, head) + ellipsis + g.text(tail, to);
  }
  // Any other mode truncates the tail: the longest head whose visible width plus the ellipsis
  // fits, trailing spaces dropped before the ellipsis.
  size_t m = from;
  while (m < to && g.visibleWidth(from, m + 1) + e <= maxWidth + kEpsilon) ++m;
  width = g.visibleWidth(from, m) + e;
  return trimRight(g.text(from, m)) + ellipsis;
}

TextLayout layoutGlyphs(const Glyphs& g, const Font& font, double maxWidth, LineBreakMode mode, int maxLines) {
  TextLayout out;
  if (g.chars.empty()) return out;
  // The negation is true for infinity and also for NaN, so both mean no width limit.
  const bool unlimited = !(maxWidth < std::numeric_limits<double>::infinity());
  const bool singleLine = maxLines == 1;
  // Paragraphs.
  std::vector<Line> paragraphs;
  size_t start = 0;
  // The extra step at i == size closes the last paragraph, so "a\n" gives [0,1) and an empty
  // [2,2).
  for (size_t i = 0; i <= g.chars.size(); ++i) {
    if (i == g.chars.size() || g.chars[i] == '\n') {
      paragraphs.push_back({start, i});
      start = i + 1;
    }
  }
  std::vector<Line> lines;
  for (const auto& p : paragraphs) {
    // Without a width limit, or with one line wanted, each paragraph stays a single line however
    // wide; the last-line handling below cuts it.
    if (unlimited || singleLine) {
      lines.push_back(p);
    } else {
      auto wrapped = wrapParagraph(g, p.from, p.to, maxWidth, mode == LineBreakMode::CharWrap);
      lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    }
  }
  // A maxLines of zero or less keeps every line.
  const size_t keep = maxLines > 0 ? std::min(lines.size(), static_cast<size_t>(maxLines)) : lines.size();
  const bool cut = keep < lines.size();
  double totalHeight = 0;
  for (size_t i = 0; i < keep; ++i) {
    Line line = lines[i];
    const bool last = i + 1 == keep;
    double w = g.visibleWidth(line.from, line.to);
    std::string text = trimRight(g.text(line.from, line.to));
    const bool truncating = mode != LineBreakMode::WordWrap && mode != LineBreakMode::CharWrap;
    // In a truncating mode the last kept line is measured against the rest of its paragraph, found
    // by the paragraph that holds the line's start.
    if (last && truncating && !unlimited) {
      // The last line takes the rest of its paragraph and is cut to fit.
      size_t paraEnd = line.to;
      for (const auto& p : paragraphs) {
        if (line.from >= p.from && line.from <= p.to) paraEnd = p.to;
      }
      const double restWidth = g.visibleWidth(line.from, paraEnd);
      if (restWidth > maxWidth + kEpsilon) {
        // `w` is set by truncate to the width drawn, ellipsis included.
        text = truncate(g, line.from, paraEnd, maxWidth, mode, w);
        out.truncated = true;
      } else if (cut && mode != LineBreakMode::Clip) {
        text = trimRight(g.text(line.from, paraEnd));
        w = restWidth;
        out.truncated = true;
      }
    } else if (last && cut) {
      out.truncated = true;
    }
    out.lines.push_back(text);
    out.lineWidths.push_back(w);
    out.size.width = std::max(out.size.width, w);
    // Each line is as high as the tallest font on it.
    totalHeight += g.lineHeight(line.from, line.to, font);
  }
  out.size.height = totalHeight;
  return out;
}

Glyphs glyphsOf(std::string_view text, const Font& font) {
  Glyphs g;
  g.chars = utf8::decode(text);
  g.fonts.assign(g.chars.size(), font);
  return g;
}

}  // namespace

TextMetrics::CharClass TextMetrics::classify(char32_t c) {
  // Control characters other than tab, the line break among them, take no width.
  if (c < 0x20 && c != '\t') return CharClass::Zero;
  if (c == 0x7F || (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) ||
      (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF) {
    return CharClass::Zero;
  }
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                    (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                    (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                    (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
                    (c >= 0x20000 && c <= 0x3FFFD);
  return wide ? CharClass::Wide : CharClass::Narrow;
}

double TextMetrics::characterWidth(char32_t c, const Font& font) {
  // A tab is four narrow widths, so at 17 points it is 4 × 0.5 × 17 = 34.
  if (c == '\t') return 4 * kNarrowEm * font.pointSize;
  switch (classify(c)) {
    case CharClass::Zero: return 0;
    // At 12 points a narrow character is 6 wide and a wide one 12.
    case CharClass::Narrow: return kNarrowEm * font.pointSize;
    case CharClass::Wide: return kWideEm * font.pointSize;
  }
  return 0;
}

double TextMetrics::width(std::string_view text, const Font& font) {
  double w = 0;
  for (char32_t c : utf8::decode(text)) {
    // Line breaks are skipped, so the result is every paragraph's width added as if on one line.
    if (c != '\n') w += characterWidth(c, font);
  }
  return w;
}

Size TextMetrics::size(std::string_view text, const Font& font) {
  // With an infinite width nothing wraps: the width is that of the widest paragraph, the height
  // the sum of the lines.
  return layout(text, font, std::numeric_limits<double>::infinity()).size;
}

Size TextMetrics::boundingSize(std::string_view text, const Font& font, Size maxSize, LineBreakMode mode) {
  // A width of zero or less means no limit.
  const double maxWidth = maxSize.width > 0 ? maxSize.width : std::numeric_limits<double>::infinity();
  int maxLines = 0;
  if (maxSize.height > 0 && maxSize.height < std::numeric_limits<double>::infinity()) {
    // As many lines as fit the height, at least one. At 17 points a line is 20.4 high, so a height
    // of 50 gives floor(2.45) = 2; the epsilon makes 40.8 give 2 even when the division falls just
    // below.
    maxLines = std::max(1, static_cast<int>(std::floor(maxSize.height / font.lineHeight() + kEpsilon)));
  }
  // Truncating modes are measured as word wrap, so the size never includes an ellipsis.
  const auto wrapMode = (mode == LineBreakMode::CharWrap) ? mode : LineBreakMode::WordWrap;
  return layout(text, font, maxWidth, wrapMode, maxLines).size;
}

TextLayout TextMetrics::layout(std::string_view text, const Font& font, double maxWidth, LineBreakMode mode,
                               int maxLines) {
  return layoutGlyphs(glyphsOf(text, font), font, maxWidth, mode, maxLines);
}

TextLayout TextMetrics::layout(const AttributedString& text, const Font& font, double maxWidth,
                               LineBreakMode mode, int maxLines) {
  Glyphs g;
  g.chars = utf8::decode(text.string());
  g.fonts.reserve(g.chars.size());
  for (size_t i = 0; i < g.chars.size(); ++i) {
    // Attributes are looked up per character index; a run without its own font takes `font`.
    const auto attrs = text.attributesAt(i);
    g.fonts.push_back(attrs.font ? *attrs.font : font);
  }
  return layoutGlyphs(g, font, maxWidth, mode, maxLines);
}

}  // namespace mirevo::ui
