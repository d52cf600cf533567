/*
 * Builds the checkout row cells. Each make() creates its cell and lays out the subviews once, with
 * most positions scaled by the screen-width factor. The labels are left exposed for the checkout
 * to fill. Only the dish row fills itself, through showLine, which formats its price with
 * yuanText.
 */
#include "Classes/Takeaway/TakeawayCheckoutRows.h"

#include <cstdio>

#include "Classes/Takeaway/TakeawayLooks.h"
#include "Common/ScreenMetrics.h"

namespace mirevo {

namespace {

// Checkout labels default to 14-point black text, left aligned.
std::shared_ptr<ui::Label> rowLabel(const ui::Rect& frame, ui::TextAlignment alignment = ui::TextAlignment::Left) {
  return takeaway_looks::label(frame, 14, "#000000", alignment);
}

void addHairlines(ui::View& content) {
  // Two hairlines, one at the top and one at 38 points, both starting 15 points in; with the
  // screen width as their length they run past the right edge.
  for (const double y : {0.0, 38.0}) {
    auto line = std::make_shared<ui::ImageView>(ui::Rect{15, y, screenWidth(), 0.5});
    line->setImage(ui::Image::named("o2o_splitline_h"));
    content.addSubview(line);
  }
}

}  // namespace

std::string yuanText(const Json& value) {
  char text[64];
  // The value goes through doubleOfValue with two decimals, so 12.5 gives "¥12.50"; snprintf cuts
  // anything longer than the 64-byte buffer.
  std::snprintf(text, sizeof text, "¥%.2f", doubleOfValue(value));
  return text;
}

OrderAddressCell::OrderAddressCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}
std::shared_ptr<OrderAddressCell> OrderAddressCell::make() {
  auto cell = std::make_shared<OrderAddressCell>();
  cell->build();
  return cell;
}

void OrderAddressCell::build() {
  const double s = widthScale();
  auto frame = std::make_shared<ui::ImageView>(ui::Rect{0, 10, screenWidth(), 88});
  frame->setImage(ui::Image::named("address frame"));
  contentView()->addSubview(frame);
  // The reminder covers the frame exactly and starts hidden, so the cell shows the address labels
  // until the reminder is unhidden.
  addAddressRemind = std::make_shared<ui::View>(frame->frame());
  auto remind = rowLabel({0, 0, frame->frame().width(), 88}, ui::TextAlignment::Center);
  remind->setText("请选择地址");
  addAddressRemind->addSubview(remind);
  addAddressRemind->setHidden(true);
  contentView()->addSubview(addAddressRemind);
  // Icon and title scale with the screen width, while the address lines keep fixed y offsets of 45
  // and 70 inside the 88-point frame that starts at y 10.
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{15, 21.5 * s, 10 * s, 12 * s});
  icon->setImage(ui::Image::named("location.png"));
  contentView()->addSubview(icon);
  auto title = takeaway_looks::label({12 * s + 20, 20 * s, 250 * s, 15 * s}, 12, "#463417");
  title->setText("送餐地址");
  contentView()->addSubview(title);
  address = rowLabel({15 * s, 45, 260 * s, 18 * s});
  nameAndTel = rowLabel({15 * s, 70, 260 * s, 18 * s});
  contentView()->addSubview(address);
  contentView()->addSubview(nameAndTel);
}

OderInfoCell::OderInfoCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}
std::shared_ptr<OderInfoCell> OderInfoCell::make() {
  auto cell = std::make_shared<OderInfoCell>();
  cell->build();
  return cell;
}

void OderInfoCell::build() {
  const double s = widthScale();
  nameLabel = rowLabel({15 * s, 8, 175 * s, 20 * s});
  numLabel = rowLabel({220 * s, 8, 30 * s, 20 * s});
  // With x at screen width minus 75·s and width 60·s, the price ends 15·s from the screen's right
  // side.
  priceLabel = rowLabel({screenWidth() - 75 * s, 8, 60 * s, 20 * s}, ui::TextAlignment::Right);
  contentView()->addSubview(nameLabel);
  contentView()->addSubview(numLabel);
  contentView()->addSubview(priceLabel);
  addHairlines(*contentView());
}

void OderInfoCell::showLine(const Json& line) {
  nameLabel->setText(textOfValue(valueForKey(line, "name")));
  // A quantity of 2 reads "x 2".
  numLabel->setText("x " + textOfValue(valueForKey(line, "num")));
  priceLabel->setText(yuanText(valueForKey(line, "price")));
}

OrderInputCell::OrderInputCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}
std::shared_ptr<OrderInputCell> OrderInputCell::make() {
  auto cell = std::make_shared<OrderInputCell>();
  cell->build();
  return cell;
}

void OrderInputCell::build() {
  const double s = widthScale();
  nameLabel = rowLabel({15 * s, 8, 110 * s, 20 * s});
  valueTextField = std::make_shared<ui::TextField>(ui::Rect{120 * s, 8, 165 * s, 20 * s});
  valueTextField->setFont(ui::Font::systemFont(14));
  valueTextField->setTextAlignment(ui::TextAlignment::Right);
  valueTextField->traits.returnKeyType = ui::ReturnKeyType::Done;
  // The time label takes the text field's frame and starts hidden, so the row can show either
  // typed text or a time in the same place.
  timeLabel = rowLabel(valueTextField->frame(), ui::TextAlignment::Right);
  timeLabel->setHidden(true);
  contentView()->addSubview(nameLabel);
  contentView()->addSubview(valueTextField);
  contentView()->addSubview(timeLabel);
  addHairlines(*contentView());
}

OrderSumCell::OrderSumCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}
std::shared_ptr<OrderSumCell> OrderSumCell::make() {
  auto cell = std::make_shared<OrderSumCell>();
  cell->build();
  return cell;
}

void OrderSumCell::build() {
  const double s = widthScale();
  nameLabel = rowLabel({15 * s, 5 * s, 110 * s, 20 * s});
  // With x at screen width minus 180·s and width 165·s, the value ends 15·s from the screen's
  // right side, in line with the dish price.
  valueLabel = rowLabel({screenWidth() - 180 * s, 5 * s, 165 * s, 20 * s}, ui::TextAlignment::Right);
  contentView()->addSubview(nameLabel);
  contentView()->addSubview(valueLabel);
}

}  // namespace mirevo
