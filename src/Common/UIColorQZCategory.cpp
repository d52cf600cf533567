/*
 * Turns hexadecimal texts into colours and converts colours to and from hue, saturation and value.
 * Hex parsing counts characters, not bytes, then reads three pairs through fromPairs. The HSV
 * operations convert through toHsv, change the components, and rebuild with fromHsv, keeping
 * alpha.
 */
#include "Common/UIColorQZCategory.h"

#include <algorithm>
#include <cmath>

#include "Common/codec/Digest.h"
#include "Common/codec/Utf8.h"

namespace mirevo {
namespace {

// Three hexadecimal pairs; each channel divided by 255 in single precision,
// as the platform does.
std::optional<ui::Color> fromPairs(std::string_view digits) {
  // Characters past the sixth are ignored.
  if (digits.size() < 6) return std::nullopt;
  float channels[3];
  for (int i = 0; i < 3; ++i) {
    const int high = codec::hexDigitValue(digits[2 * i]);
    const int low = codec::hexDigitValue(digits[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The pair "c6" gives 198 / 255, about 0.776.
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return ui::Color{channels[0], channels[1], channels[2], 1.0};
}

// The text after its first character, whatever that is.
std::string_view afterFirstCharacter(std::string_view text) {
  // The first character's full encoded length is skipped, so a multibyte first character goes
  // whole.
  return text.empty() ? text : text.substr(codec::characterLengthAt(text, 0));
}

struct Hsv {
  double h, s, v;
};

Hsv toHsv(const ui::Color& c) {
  const double largest = std::max({c.red, c.green, c.blue});
  const double smallest = std::min({c.red, c.green, c.blue});
  // Black has no hue and gives -1, with saturation and value 0.
  if (largest == 0) return {-1, 0, 0};
  const double delta = largest - smallest;
  if (delta == 0) return {0, 0, largest};  // a grey: the conversion back ignores its hue
  double h;
  if (c.red == largest) {
    // For (1, 0, 0.5), red is largest, delta is 1 and h = -0.5, which becomes -30 and then 330
    // degrees.
    h = (c.green - c.blue) / delta;
  } else if (c.green == largest) {
    // For (0.5, 1, 0), h = 2 + (0 - 0.5) / 1 = 1.5, which is 90 degrees, with saturation 1 and
    // value 1.
    h = 2 + (c.blue - c.red) / delta;
  } else {
    h = 4 + (c.red - c.green) / delta;
  }
  h *= 60;
  if (h < 0) h += 360;
  return {h, delta / largest, largest};
}

ui::Color fromHsv(double h, double s, double v, double alpha) {
  if (s == 0) return {v, v, v, alpha};
  // For hue 90, saturation 1 and value 1: sector 1, f 0.5, p 0, q 0.5 and t 0.5. Case 1 gives
  // (0.5, 1, 0) back.
  const double sector = std::floor(h / 60);
  const double f = h / 60 - sector;
  const double p = v * (1 - s);
  const double q = v * (1 - s * f);
  const double t = v * (1 - s * (1 - f));
  // Any sector outside 0 to 4 (beyond 300 degrees, negative or unclamped
  // hues) takes the last case, as the conversion always did.
  const int i = sector >= 0 && sector <= 4 ? static_cast<int>(sector) : 5;
  switch (i) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
  }
}

}  // namespace

std::optional<ui::Color> UIColorQZCategory::colorWithHex(std::string_view text) {
  // The count is in characters, so a multibyte first character still counts as one.
  if (codec::countCharacters(text) < 7) return std::nullopt;
  return fromPairs(afterFirstCharacter(text));
}

std::optional<ui::Color> UIColorQZCategory::colorFromHexString(std::string_view text) {
  switch (codec::countCharacters(text)) {
    // Exactly six characters are read as pairs directly; the seven-character form drops its first.
    case 6: return fromPairs(text);
    case 7: return fromPairs(afterFirstCharacter(text));
    default: return std::nullopt;
  }
}

// Any text colorWithHex rejects yields `fallback`.
ui::Color hexColor(std::string_view text, const ui::Color& fallback) {
  return UIColorQZCategory::colorWithHex(text).value_or(fallback);
}

ui::Color UIColorQZCategory::colorWithHue(double hue, double saturation, double value, double alpha) {
  return fromHsv(hue, saturation, value, alpha);
}

double UIColorQZCategory::hue(const ui::Color& color) { return toHsv(color).h; }
double UIColorQZCategory::saturation(const ui::Color& color) { return toHsv(color).s; }
double UIColorQZCategory::value(const ui::Color& color) { return toHsv(color).v; }

ui::Color UIColorQZCategory::multiplyHue(const ui::Color& color, double hue, double saturation, double value) {
  const Hsv hsv = toHsv(color);
  // Results are not clamped, so a product above 1 passes straight into fromHsv.
  return fromHsv(hsv.h * hue, hsv.s * saturation, hsv.v * value, color.alpha);
}

ui::Color UIColorQZCategory::addHue(const ui::Color& color, double hue, double saturation, double value) {
  const Hsv hsv = toHsv(color);
  return fromHsv(hsv.h + hue, hsv.s + saturation, hsv.v + value, color.alpha);
}

ui::Color UIColorQZCategory::highlight(const ui::Color& color) { return multiplyHue(color, 1.0, 0.4, 1.2); }
ui::Color UIColorQZCategory::shadow(const ui::Color& color) { return multiplyHue(color, 1.0, 0.6, 0.6); }

ui::Color UIColorQZCategory::copyWithAlpha(const ui::Color& color, double alpha) {
  return {color.red, color.green, color.blue, alpha};
}

}  // namespace mirevo
