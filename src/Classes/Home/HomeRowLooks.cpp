#include "Classes/Home/HomeRowLooks.h"

#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/Screen.h"

namespace mirevo::home_rows {

double screenWidth() { return ui::Screen::main().bounds().width(); }
float widthScale() { return static_cast<float>(screenWidth() / 320); }
double pixel() { return 1 / ui::Screen::main().scale(); }

ui::Color hex(const char* text) {
  return UIColorQZCategory::colorWithHex(text).value_or(ui::Color::blackColor());
}

std::string valueText(const Json& entry, const char* key) { return textOfValue(valueForKey(entry, key)); }

std::string goodsName(const std::string& name) {
  const std::string_view tag = kExpressTag;
  return name.starts_with(tag) ? name.substr(tag.size()) : name;
}

std::string goodsPrice(const Json& entry) { return "￥" + valueText(entry, "dredisprice"); }

std::shared_ptr<ui::Label> rowLabel(const ui::Rect& frame, double fontSize, const char* color) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setFont(ui::Font::systemFont(fontSize));
  label->setTextColor(hex(color));
  label->setBackgroundColor(ui::Color::clearColor());
  return label;
}

}  // namespace mirevo::home_rows
