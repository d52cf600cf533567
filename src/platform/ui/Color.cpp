/*
 * Builds colours that are either plain components or a shared copy of a pattern image, and renders
 * either kind as text for state dumps.
 */
#include "platform/ui/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace mirevo::ui {

Color Color::withPatternImage(const Image& image) {
  Color c;
  c.pattern = std::make_shared<const Image>(image);
  return c;
}

std::string Color::description() const {
  if (pattern) return "pattern:" + pattern->description();
  // Components are clamped to [0, 1] and rounded: a red of 0.5 gives 128, written "80".
  auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(red), byte(green), byte(blue));
  std::string s = buf;
  if (alpha != 1) s += "/" + formatNumber(alpha);
  return s;
}

std::string toString(const std::optional<Color>& c) { return c ? c->description() : "none"; }

}  // namespace mirevo::ui
