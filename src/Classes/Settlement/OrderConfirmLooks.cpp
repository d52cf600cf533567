#include "Classes/Settlement/OrderConfirmLooks.h"

#include <cstdio>

namespace mirevo {

std::shared_ptr<ui::View> OrderConfirmLooks::line(const ui::Rect& frame) {
  auto view = std::make_shared<ui::View>(frame);
  view->setBackgroundColor(grey(239));
  return view;
}

void OrderConfirmLooks::showAmount(QZPriceLabel& label, const std::optional<std::string>& amount) {
  if (label.validatePriceString(amount, true)) label.setText(QZPriceLabel::textWithPrice(*amount, 2));
}

std::string OrderConfirmLooks::twoDecimals(double amount) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", amount);
  return text;
}

}  // namespace mirevo
