#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/Color.h"

namespace mirevo {

// The colour operations that need no drawing: colours from hexadecimal
// texts, and hue, saturation and value (hue in degrees 0 to 360, the others
// 0 to 1).
struct UIColorQZCategory {
  // "#c64e7f": the first character is skipped whatever it is, then three
  // hexadecimal pairs (either case); characters after the seventh are
  // ignored. Nothing for a text shorter than 7 characters or a pair that is
  // not hexadecimal. Alpha 1.
  static std::optional<ui::Color> colorWithHex(std::string_view text);

  static ui::Color colorWithHue(double hue, double saturation, double value, double alpha);

  static double hue(const ui::Color& color);  // -1 for black
  static double saturation(const ui::Color& color);
  static double value(const ui::Color& color);

  // Hue, saturation and value scaled or shifted, alpha kept; no clamping.
  static ui::Color multiplyHue(const ui::Color& color, double hue, double saturation, double value);
  static ui::Color addHue(const ui::Color& color, double hue, double saturation, double value);
  static ui::Color highlight(const ui::Color& color);  // multiply 1.0, 0.4, 1.2
  static ui::Color shadow(const ui::Color& color);     // multiply 1.0, 0.6, 0.6
  static ui::Color copyWithAlpha(const ui::Color& color, double alpha);

  // The helper table's reading: exactly 6 characters, or 7 whose first
  // (normally "#") is skipped; any other length gives nothing.
  static std::optional<ui::Color> colorFromHexString(std::string_view text);
};

// The colour of a "#rrggbb" text as colorWithHex reads it, or `fallback` (black
// unless given) for a malformed text: the form every screen's looks use.
ui::Color hexColor(std::string_view text, const ui::Color& fallback = ui::Color::blackColor());

}  // namespace mirevo
