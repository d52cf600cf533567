/*
 * Builds a 44-point goods line with the name, count and price labels side by side, and fills them
 * from one order line. Stripping the tag and formatting the price are static, so they need no
 * cell.
 */
#include "Classes/Order/OrderDetailWareCell.h"

#include <cstdio>

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"

namespace mirevo {

OrderDetailWareCell::OrderDetailWareCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  const double w = screenWidth();
  // The widths add up to 10 + (w − 125) + 10 + 30 + 65 = w − 20, so the right-aligned price ends
  // 10 points from the right edge.
  wareInfoLabel = SettlementLooks::label({10, 10, w - 125, 24}, 14, "#463417");
  wareNumLabel = SettlementLooks::label({wareInfoLabel->right() + 10, 10, 30, 24}, 14, "#463417");
  warePriceLabel = SettlementLooks::label({wareNumLabel->right(), 10, 65, 24}, 14, "#463417",
                                          ui::TextAlignment::Right);
  for (const auto& label : {wareInfoLabel, wareNumLabel, warePriceLabel})
    contentView()->addSubview(label);
  // At y 43.5 with a height of 0.5, the hairline ends at 44, the table's row height.
  contentView()->addSubview(
      SettlementLooks::hairline({10, 43.5, w - 10, 0.5}, "o2o_splitline_h.png"));
}

std::string OrderDetailWareCell::displayName(const std::string& name) {
  const std::string tag = kExpressTag;
  // rfind(tag, 0) matches only at position 0, so the tag followed by "Apple" gives "Apple", while
  // a tag later in the name is kept.
  return name.rfind(tag, 0) == 0 ? name.substr(tag.size()) : name;
}

std::string OrderDetailWareCell::priceText(double price) {
  char text[400];
  // For example, 8 gives "¥8.00".
  std::snprintf(text, sizeof text, "¥%.2f", price);
  return text;
}

void OrderDetailWareCell::fill(const OrderWareModel& line) {
  wareInfoLabel->setText(displayName(line.name));
  wareNumLabel->setText("x" + std::to_string(line.buyNum));
  warePriceLabel->setText(priceText(line.price));
}

}  // namespace mirevo
