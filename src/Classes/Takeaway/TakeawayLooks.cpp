#include "Classes/Takeaway/TakeawayLooks.h"

#include "Common/UIColorQZCategory.h"

namespace mirevo::takeaway_looks {

ui::Color pageColor() { return ui::Color::rgb255(249, 247, 241); }

ui::Color hex(std::string_view text) {
  return UIColorQZCategory::colorWithHex(text).value_or(ui::Color::blackColor());
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double fontSize, std::string_view hexColor,
                                 ui::TextAlignment alignment) {
  auto made = std::make_shared<ui::Label>(frame);
  made->setBackgroundColor(ui::Color::clearColor());
  made->setFont(ui::Font::systemFont(fontSize));
  made->setTextColor(hex(hexColor));
  made->setTextAlignment(alignment);
  return made;
}

}  // namespace mirevo::takeaway_looks
