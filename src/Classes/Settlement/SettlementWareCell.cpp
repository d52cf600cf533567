/*
 * Builds and fills one goods row of the settlement table. The constructor lays out the name,
 * quantity and price labels, the remark button and a bottom hairline, all sized from the screen
 * width. `fill` writes a goods line into them and stores the row index in `tag`. A tap on the
 * remark button posts a notification carrying that tag. `fill` must run before a tap can reach the
 * cell, because the button's target is attached there.
 */
#include "Classes/Settlement/SettlementWareCell.h"

#include <cstdio>

#include "Classes/Settlement/SettlementLooks.h"
#include "Classes/Settlement/SettlementRules.h"
#include "Common/ScreenMetrics.h"
#include "platform/sys/NotificationCenter.h"

namespace mirevo {

SettlementWareCell::SettlementWareCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  // Widths follow the screen: on a 320-point screen the name runs from 10 to 175, the quantity
  // from 185 to 215 and the price from 215 to 280, and the button starts at 289.
  const double w = screenWidth();
  wareInfoLabel = SettlementLooks::label({10, 10, w - 155, 24}, 14, "#463417");
  wareNumLabel = SettlementLooks::label({wareInfoLabel->right() + 10, 10, 30, 24}, 14, "#463417");
  warePriceLabel = SettlementLooks::label({wareNumLabel->right(), 10, 65, 24}, 14, "#463417", ui::TextAlignment::Right);
  // The button scales against a 320-point base and is centred in the 44-point row. At w = 375 the
  // scale is about 1.17, so the button is about 50.4 high and its y is about -3.2.
  const double scale = w / 320;
  remarkButton = std::make_shared<ui::Button>(ui::Rect{w - 31, (44 - 43 * scale) / 2, 31 * scale, 43 * scale});
  remarkButton->setImage(ui::Image::named(kUnremarkedImage), ui::kControlStateNormal);
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{wareInfoLabel, wareNumLabel, warePriceLabel,
                                                                           remarkButton}) {
    contentView()->addSubview(part);
  }
  contentView()->addSubview(SettlementLooks::hairline({10, 43.5, w - 10, 0.5}, "o2o_splitline_h"));
}

void SettlementWareCell::fill(const SettlementWareInfoModel& line, int index) {
  // The target is added on first fill: the cell is owned by a shared pointer only by then.
  if (!targetAdded_) {
    remarkButton->addTarget(self<SettlementWareCell>(), &SettlementWareCell::remarkButtonClicked,
                            ui::kControlEventTouchUpInside);
    targetAdded_ = true;
  }
  wareInfoLabel->setText(SettlementRules::displayName(line.skuName));
  wareNumLabel->setText("x" + std::to_string(line.buyNum));
  // `snprintf` writes at most 64 bytes and truncates longer text. For example, 12.5 becomes
  // "¥12.50".
  char price[64];
  std::snprintf(price, sizeof price, "¥%.2f", line.marketPrice);
  warePriceLabel->setText(price);
  // The image is set on every fill because a reused cell would otherwise keep the remark look of
  // the line it showed before.
  remarkButton->setImage(ui::Image::named(line.isRemark ? kRemarkedImage : kUnremarkedImage), ui::kControlStateNormal);
  tag = index;
}

void SettlementWareCell::remarkButtonClicked() {
  sys::NotificationCenter::defaultCenter().post(kRemarkButtonClickedNotification, std::to_string(tag));
}

}  // namespace mirevo
