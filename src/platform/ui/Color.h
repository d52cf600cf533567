#pragma once

#include <memory>
#include <optional>
#include <string>

namespace mirevo::ui {

class Image;

// An RGBA colour, each component 0 to 1. "No colour" is std::optional<Color>.
struct Color {
  Color() = default;
  Color(double r, double g, double b, double a = 1) : red(r), green(g), blue(b), alpha(a) {}

  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  // A colour that tiles an image (a window's launch-image background).
  std::shared_ptr<const Image> pattern;

  friend bool operator==(const Color&, const Color&) = default;
  static Color withPatternImage(const Image& image);

  static Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
  // From 0-255 components, as the screens write them: RGB(249, 247, 241).
  static Color rgb255(double r, double g, double b, double a = 1) { return {r / 255, g / 255, b / 255, a}; }
  // A grey of the given level (0 black, 1 white).
  static Color white(double level, double a = 1) { return {level, level, level, a}; }

  static Color clearColor() { return {0, 0, 0, 0}; }
  static Color blackColor() { return {0, 0, 0, 1}; }
  static Color whiteColor() { return {1, 1, 1, 1}; }
  static Color darkGrayColor() { return white(1.0 / 3); }
  static Color lightGrayColor() { return white(2.0 / 3); }
  static Color grayColor() { return white(0.5); }
  static Color redColor() { return {1, 0, 0, 1}; }
  static Color greenColor() { return {0, 1, 0, 1}; }
  static Color blueColor() { return {0, 0, 1, 1}; }
  static Color yellowColor() { return {1, 1, 0, 1}; }
  static Color brownColor() { return {0.6, 0.4, 0.2, 1}; }
  static Color orangeColor() { return {1, 0.5, 0, 1}; }
  static Color purpleColor() { return {0.5, 0, 0.5, 1}; }

  Color withAlpha(double a) const {
    Color c{red, green, blue, a};
    c.pattern = pattern;
    return c;
  }
  bool isClear() const { return alpha == 0; }

  // "#rrggbb", with "/alpha" appended when the colour is not opaque;
  // "pattern:<image>" for a pattern.
  std::string description() const;
};

std::string toString(const std::optional<Color>& c);

}  // namespace mirevo::ui
