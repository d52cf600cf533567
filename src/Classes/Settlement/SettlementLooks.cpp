#include "Classes/Settlement/SettlementLooks.h"

#include "Common/UIColorQZCategory.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace mirevo {

double SettlementLooks::screenWidth() { return ui::Screen::main().bounds().width(); }
double SettlementLooks::screenHeight() { return ui::Screen::main().bounds().height(); }

ui::Color SettlementLooks::hex(const char* text) {
  return UIColorQZCategory::colorWithHex(text).value_or(ui::Color::blackColor());
}

std::shared_ptr<ui::ImageView> SettlementLooks::hairline(const ui::Rect& frame, const char* picture) {
  auto line = std::make_shared<ui::ImageView>(frame);
  line->setImage(ui::Image::named(picture));
  return line;
}

std::shared_ptr<ui::Label> SettlementLooks::label(const ui::Rect& frame, double size, const char* colour,
                                                  ui::TextAlignment alignment) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setBackgroundColor(ui::Color::clearColor());
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(hex(colour));
  label->setTextAlignment(alignment);
  return label;
}

}  // namespace mirevo
