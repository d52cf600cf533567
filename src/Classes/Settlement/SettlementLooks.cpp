/*
 * Factories for the pieces the checkout blocks share: hairline image views, clear system-font
 * labels with a hex colour, and the rows of a price block.
 */
#include "Classes/Settlement/SettlementLooks.h"

#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/Image.h"

namespace mirevo {

std::shared_ptr<ui::ImageView> SettlementLooks::hairline(const ui::Rect& frame,
                                                         const char* picture) {
  auto line = std::make_shared<ui::ImageView>(frame);
  line->setImage(ui::Image::named(picture));
  return line;
}

std::shared_ptr<ui::Label> SettlementLooks::label(const ui::Rect& frame, double size,
                                                  const char* colour, ui::TextAlignment alignment) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setBackgroundColor(ui::Color::clearColor());
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(hexColor(colour));
  label->setTextAlignment(alignment);
  return label;
}

void SettlementLooks::addPriceRows(ui::View& block, std::initializer_list<PriceRow> rows) {
  const double w = screenWidth();
  double y = 10;
  for (const auto& row : rows) {
    auto caption = label({10, y, 100, 20}, 14, "#463417");
    caption->setText(row.caption);
    block.addSubview(caption);
    *row.value = label({w - 110, y, 100, 20}, 14, row.valueColour, ui::TextAlignment::Right);
    block.addSubview(*row.value);
    // Rows sit 25 points apart: five rows starting at y 10 end at 130, inside the 140-point block
    // whose bottom hairline is at 139.5.
    y += 25;
  }
  block.addSubview(hairline({0, 0, w, 0.5}));
  block.addSubview(hairline({0, 139.5, w, 0.5}));
}

}  // namespace mirevo
