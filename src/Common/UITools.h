#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace mirevo {

// Images made in code.
struct UITools {
  // An image of the size at scale 1, not opaque, filled wholly with the colour.
  static ui::Image createImageWithColor(const ui::Color& color, ui::Size size);
  // 1 x 1 point.
  static ui::Image createImageWithColor(const ui::Color& color);
  // The image redrawn at its own size in a context of its size at the
  // screen's scale, moved right by the rectangle's x and up by its y; the
  // rectangle's size is not used.
  static ui::Image clipsImage(const ui::Image& image, const ui::Rect& rect);
};

}  // namespace mirevo
