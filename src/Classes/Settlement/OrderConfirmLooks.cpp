/*
 * Builds the small views and texts that the confirmation pages share. Each helper makes a new view
 * on every call, which the caller then places.
 */
#include "Classes/Settlement/OrderConfirmLooks.h"

#include <cstdio>

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/UIColorQZCategory.h"

namespace mirevo {

std::shared_ptr<ui::View> OrderConfirmLooks::line(const ui::Rect& frame) {
  auto view = std::make_shared<ui::View>(frame);
  view->setBackgroundColor(grey(239));
  return view;
}

void OrderConfirmLooks::showAmount(QZPriceLabel& label, const std::optional<std::string>& amount) {
  // Sets the text only when validatePriceString accepts the amount with zero allowed; *amount is
  // read only after that check passes.
  if (label.validatePriceString(amount, true)) label.setText(QZPriceLabel::textWithPrice(*amount, 2));
}

std::shared_ptr<ui::Label> OrderConfirmLooks::sizedLabel(ui::Point at, double size, const char* colour,
                                                        const std::string& text) {
  // Starts at zero size; sizeToFit after setText sets the frame, so the text must be set first.
  auto label = SettlementLooks::label({at.x, at.y, 0, 0}, size, colour);
  label->setText(text);
  label->sizeToFit();
  return label;
}

std::shared_ptr<ui::Label> OrderConfirmLooks::greyLabel(const ui::Rect& frame, double size, const std::string& text) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setBackgroundColor(ui::Color::clearColor());
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(grey(102));
  label->setText(text);
  return label;
}

std::shared_ptr<ui::View> OrderConfirmLooks::sectionHeader(const std::string& title, double width) {
  // The header is always kWidth wide whatever width is passed; width only sizes the underline,
  // inset 10 points on each side.
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, kWidth, 40});
  header->setBackgroundColor(ui::Color::whiteColor());
  auto name = SettlementLooks::label({9, 16, 200, 16}, 16, "#000000");
  name->setText(title);
  header->addSubview(name);
  header->addSubview(line({10, 39.5, width - 20, 0.5}));
  return header;
}

std::shared_ptr<ui::View> OrderConfirmLooks::sectionFooter(double width) {
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 10});
  footer->setBackgroundColor(ui::Color::clearColor());
  return footer;
}

std::shared_ptr<ui::View> OrderConfirmLooks::rowLine(double y) {
  // Fixed at x 10 and 310 points wide, so it runs to the right edge of the 320-point width.
  auto view = std::make_shared<ui::View>(ui::Rect{10, y, 310, 0.5});
  view->setBackgroundColor(hexColor("#f4f4f4"));
  return view;
}

std::string OrderConfirmLooks::twoDecimals(double amount) {
  char text[64];
  // snprintf bounds the write to the 64-byte buffer, so a very long number is cut off instead of
  // written past the buffer. For example, 3.456 gives "3.46".
  std::snprintf(text, sizeof text, "%.2f", amount);
  return text;
}

}  // namespace mirevo
