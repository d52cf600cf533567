#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace mirevo {

// A picture flying along a curve to the screen's lower right corner, where
// it leaves its window.
struct UIImageViewShopCart {
  static constexpr double kDuration = 0.6;

  // On the key window (the first window without one).
  static void startAnimationWithImage(const ui::Image& image, ui::Point origin);
  static ui::Point getEndPoint();
  static void animateFromOrigin(ui::ImageView& view, ui::Point origin);
  static void animationDidStop(ui::ImageView& view, bool finished);
};

}  // namespace mirevo
