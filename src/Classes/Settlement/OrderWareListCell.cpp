/*
 * Builds a goods row with fixed frames: picture, two-line name, count and unit price, each
 * preceded by a caption, with a divider. setData fills the row from one goods model. It is called
 * again each time the table reuses the cell.
 */
#include "Classes/Settlement/OrderWareListCell.h"

#include "Classes/Settlement/OrderConfirmLooks.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/UIColorQZCategory.h"

namespace mirevo {

// Passing kReuseIdentifier lets the goods list dequeue this cell under that name.
OrderWareListCell::OrderWareListCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  imgvProduct_ = std::make_shared<ui::ImageView>(ui::Rect{9, 15, 57, 57});
  contentView()->addSubview(imgvProduct_);
  // Two lines of text fit in the 32-point height before the count row at y 50.
  lblName_ = SettlementLooks::label({71, 16, 120, 32}, 13, "#444444");
  lblName_->setNumberOfLines(2);
  contentView()->addSubview(lblName_);
  auto countCaption = SettlementLooks::label({71, 50, 38, 13}, 12, "#a1a1a1");
  countCaption->setText("数量：");
  contentView()->addSubview(countCaption);
  lblCount_ = SettlementLooks::label({110, 50, 100, 13}, 13, "#666666");
  contentView()->addSubview(lblCount_);
  auto priceCaption = SettlementLooks::label({220, 50, 38, 13}, 12, "#a1a1a1");
  priceCaption->setText("单价：");
  contentView()->addSubview(priceCaption);
  lblPrice_ = std::make_shared<QZPriceLabel>(ui::Rect{255, 50, 100, 13});
  lblPrice_->setFont(ui::Font::systemFont(13));
  lblPrice_->setTextColor(hexColor("#f43d40"));
  lblPrice_->setBackgroundColor(ui::Color::clearColor());
  contentView()->addSubview(lblPrice_);
  // The divider sits at y 80, the bottom of a row of kHeight.
  contentView()->addSubview(OrderConfirmLooks::rowLine(80));
}

void OrderWareListCell::setData(const OrderListWareModel& ware) {
  // A missing name leaves the label empty rather than showing stale text from a reused cell.
  lblName_->setText(ware.name.value_or(""));
  lblCount_->setText(ware.buyNum);
  // No address leaves the row without a picture.
  imgvProduct_->setImageWithURL(ware.imageUrl.value_or(""));
  // The unit price goes through showAmount, the same formatter the goods list uses for its totals.
  OrderConfirmLooks::showAmount(*lblPrice_, ware.unitPriceText());
}

}  // namespace mirevo
