#pragma once

#include <string>

#include "platform/sys/Json.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo::home_rows {

inline constexpr const char* kTextColor = "#7f735a";
inline constexpr const char* kRuleColor = "#e5ded2";
inline constexpr const char* kExpressTag = "[Korvo快点] ";

// The width scale as the rows compute it: in single precision.
float floatWidthScale();
// One device pixel.
double pixel();

// A server value as the home shows it: "" for a missing key or null, a
// text unchanged, any other value its text ("12.5" for the number 12.5).
std::string valueText(const Json& entry, const char* key);
// A goods name without the leading "[Korvo快点] " (tag and space together).
std::string goodsName(const std::string& name);
// The price line of a goods tile: "￥" and the price as the server sent it.
std::string goodsPrice(const Json& entry);

// A small label in the rows' look.
std::shared_ptr<ui::Label> rowLabel(const ui::Rect& frame, double fontSize, const char* color);

// The nearest ancestor of `view` of class T, or none.
template <class T>
T* ancestorOf(const ui::View& view) {
  for (ui::View* v = view.superviewPtr(); v; v = v->superviewPtr()) {
    if (auto* found = dynamic_cast<T*>(v)) return found;
  }
  return nullptr;
}

}  // namespace mirevo::home_rows
