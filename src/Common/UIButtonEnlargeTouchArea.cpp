/*
 * Widens a button's touch area by optional per-side margins. The margins feed enlargedRect, which
 * the hit test uses in place of the bounds.
 */
#include "Common/UIButtonEnlargeTouchArea.h"

namespace mirevo {

std::shared_ptr<UIButtonEnlargeTouchArea> UIButtonEnlargeTouchArea::buttonWithType(ui::ButtonType type) {
  return std::make_shared<UIButtonEnlargeTouchArea>(type);
}

std::shared_ptr<UIButtonEnlargeTouchArea> UIButtonEnlargeTouchArea::stepperButton(const ui::Rect& frame,
                                                                                 const char* image,
                                                                                 const char* pressed) {
  auto button = std::make_shared<UIButtonEnlargeTouchArea>(frame);
  button->setBackgroundImage(ui::Image::named(image), ui::kControlStateNormal);
  button->setBackgroundImage(ui::Image::named(pressed), ui::kControlStateHighlighted);
  // Bounds of 20 by 20 become a 46-by-46 touch area.
  button->setEnlargeEdgeWithTop(13, 13, 13, 13);
  return button;
}

void UIButtonEnlargeTouchArea::setEnlargeEdgeWithTop(double top, double right, double bottom, double left) {
  // Each margin is narrowed to float on storing.
  margins_ = Margins{static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom),
                     static_cast<float>(left)};
}

ui::Rect UIButtonEnlargeTouchArea::enlargedRect() const {
  const ui::Rect b = bounds();
  if (!margins_) return b;
  const auto& m = *margins_;
  // Bounds (0, 0, 20, 20) with 13 on every side give (-13, -13, 46, 46).
  return {b.origin.x - m.left, b.origin.y - m.top, b.size.width + m.left + m.right, b.size.height + m.top + m.bottom};
}

std::shared_ptr<ui::View> UIButtonEnlargeTouchArea::hitTest(ui::Point p, const ui::Event* event) {
  const ui::Rect area = enlargedRect();
  // No margins, or margins of zero, leave the ordinary button hit test in charge.
  if (area == bounds()) return ui::Button::hitTest(p, event);
  // A hidden, disabled-for-touch or transparent button takes no touch at all.
  if (isHidden() || !userInteractionEnabled || alpha() < 0.01) return nullptr;
  // The button itself answers, so subviews never receive touches inside the grown area.
  return area.contains(p) ? shared_from_this() : nullptr;
}

}  // namespace mirevo
