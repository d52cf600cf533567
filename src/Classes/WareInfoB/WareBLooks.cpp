/*
 * Provides the shared label factory and the text measurement used by the product page's sections.
 */
#include "Classes/WareInfoB/WareBLooks.h"

#include "Common/UIColorQZCategory.h"

namespace mirevo {

std::shared_ptr<ui::Label> WareBLooks::label(const ui::Rect& frame, const ui::Font& font, const ui::Color& color,
                                             bool whiteShadow) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setBackgroundColor(ui::Color::clearColor());
  label->setFont(font);
  label->setTextColor(color);
  if (whiteShadow) {
    label->setShadowColor(ui::Color::whiteColor());
    label->setShadowOffset({0, 1});
  }
  return label;
}

// Measures at the label's current width with the height capped at 1000, so the width must be set
// before calling.
double WareBLooks::fittingHeight(const ui::Label& label) { return label.sizeThatFits({label.width(), 1000}).height; }

}  // namespace mirevo
