/*
 * Small helpers shared by the home rows: the width scale in single precision, one device pixel,
 * server values turned into display text, goods names and prices, and labels in one look.
 */
#include "Classes/Home/HomeRowLooks.h"

#include "Common/CommonUtilityTable.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/Screen.h"

namespace mirevo::home_rows {

float floatWidthScale() { return static_cast<float>(widthScale()); }
// The reciprocal of the main screen's scale, so 0.5 points on a scale-2 screen.
double pixel() { return 1 / ui::Screen::main().scale(); }

std::string valueText(const Json& entry, const char* key) { return textOfValue(valueForKey(entry, key)); }

std::string goodsName(const std::string& name) {
  const std::string_view tag = kExpressTag;
  // The tag is cut only at the very start; a name without it comes back unchanged.
  return name.starts_with(tag) ? name.substr(tag.size()) : name;
}

std::string goodsPrice(const Json& entry) { return "￥" + valueText(entry, "dredisprice"); }

std::shared_ptr<ui::Label> rowLabel(const ui::Rect& frame, double fontSize, const char* color) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setFont(ui::Font::systemFont(fontSize));
  label->setTextColor(hexColor(color));
  label->setBackgroundColor(ui::Color::clearColor());
  return label;
}

}  // namespace mirevo::home_rows
