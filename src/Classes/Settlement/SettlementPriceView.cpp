/*
 * Builds the five-row price block through SettlementLooks and fills it from a SettlementInfoModel.
 * Amounts are formatted as yuan with two decimals, and the checked payment type is looked up by
 * its code.
 */
#include "Classes/Settlement/SettlementPriceView.h"

#include <cstdio>

#include "Classes/Settlement/SettlementLooks.h"

namespace mirevo {

SettlementPriceView::SettlementPriceView() : SettlementPriceView(ui::Rect{}) {}

SettlementPriceView::SettlementPriceView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
  // Each row's value label goes into the member passed by address, in top-to-bottom order.
  SettlementLooks::addPriceRows(*this, {{"订单金额", "#463417", &orderPriceLabel_},
                                        {"优惠金额:", "#ff5757", &discountLabel_},
                                        {"配送费:", "#463417", &feeLabel_},
                                        {"应付总金额:", "#ff5757", &shouldPayLabel_},
                                        {"支付方式:", "#463417", &payTypeLabel_}});
}

std::string SettlementPriceView::amountText(double amount) {
  char text[400];
  // For example, 12.5 becomes "¥ 12.50".
  std::snprintf(text, sizeof text, "¥ %.2f", amount);
  return text;
}

// The minus is put before the formatted text, so a discount of 3 reads "-¥ 3.00".
std::string SettlementPriceView::discountText(double amount) { return "-" + amountText(amount); }

std::optional<std::string> SettlementPriceView::checkedPayName(const SettlementInfoModel& model) {
  if (!model.payTypeDic || !model.payTypeDic->list) return std::nullopt;
  for (const auto& pay : *model.payTypeDic->list) {
    // Null entries are skipped; the first matching code wins.
    if (pay && pay->payID == model.payTypeDic->checkedCode) return pay->payName;
  }
  return std::nullopt;
}

void SettlementPriceView::setViewWithModel(const SettlementInfoModel& model) {
  orderPriceLabel_->setText(amountText(model.goodsPrice));
  feeLabel_->setText(amountText(model.freightPrice));
  discountLabel_->setText(discountText(model.discountPrice));
  shouldPayLabel_->setText(amountText(model.payPrice));
  // Without a match the row keeps what an earlier fill showed.
  if (auto name = checkedPayName(model)) payTypeLabel_->setText(*name);
}

}  // namespace mirevo
