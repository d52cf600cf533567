#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace mirevo::ui {

class AttributedString;

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// One laid-out text: its lines (as drawn, ellipsis included) and its size.
struct TextLayout {
  std::vector<std::string> lines;
  std::vector<double> lineWidths;
  Size size;
  bool truncated = false;
};

// The deterministic text-metrics model (see the architecture document): every
// character has a width that depends only on its class and the font size, a
// line is 1.2 times the font size high, and wrapping is greedy.
class TextMetrics {
 public:
  static constexpr double kNarrowEm = 0.5;
  static constexpr double kWideEm = 1.0;
  static constexpr double kLineHeightEm = 1.2;

  enum class CharClass { Zero, Narrow, Wide };
  static CharClass classify(char32_t c);
  static double characterWidth(char32_t c, const Font& font);

  // Width of `text` on one line; line breaks count as nothing.
  static double width(std::string_view text, const Font& font);
  // Size of `text` without wrapping: one line per paragraph.
  static Size size(std::string_view text, const Font& font);
  // Size of `text` wrapped at `maxSize.width` (word wrap), keeping only the
  // lines that fit in `maxSize.height`. Not rounded.
  static Size boundingSize(std::string_view text, const Font& font, Size maxSize,
                           LineBreakMode mode = LineBreakMode::WordWrap);

  // Lays `text` out within `maxWidth` (infinity: no limit) on at most
  // `maxLines` lines (0: any number).
  static TextLayout layout(std::string_view text, const Font& font, double maxWidth,
                           LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0);
  // The same for a text whose runs carry fonts of their own; `font` serves
  // where a run sets none.
  static TextLayout layout(const AttributedString& text, const Font& font, double maxWidth,
                           LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0);
};

}  // namespace mirevo::ui
