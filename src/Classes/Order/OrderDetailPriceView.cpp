/*
 * Builds the five-row price block and fills it from an order. SettlementLooks::addPriceRows
 * creates the rows and sets each listed label member, so it must run before setViewWithModel uses
 * them. setViewWithModel then formats each amount with two decimals and turns the payment type
 * into text.
 */
#include "Classes/Order/OrderDetailPriceView.h"

#include <cstdio>

#include "Classes/Settlement/SettlementLooks.h"

namespace mirevo {

OrderDetailPriceView::OrderDetailPriceView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
  SettlementLooks::addPriceRows(*this, {{"订单金额:", "#463417", &orderPriceLabel_},
                                        {"优惠金额:", "#ff5757", &discountLabel_},
                                        {"配送费:", "#463417", &feeLabel_},
                                        {"应付总金额:", "#ff5757", &shouldPayLabel_},
                                        {"支付方式:", "#463417", &payTypeLabel_}});
}

std::string OrderDetailPriceView::amountText(double amount) {
  char text[400];
  // For example, 12.5 gives "￥12.50"; the buffer is far larger than any such text.
  std::snprintf(text, sizeof text, "￥%.2f", amount);
  return text;
}

std::string OrderDetailPriceView::discountText(double amount) {
  char text[400];
  // The minus sign is written by the format, so the amount is expected as a positive number: 3
  // gives "￥-3.00".
  std::snprintf(text, sizeof text, "￥-%.2f", amount);
  return text;
}

std::string OrderDetailPriceView::payTypeText(int32_t paymentType) {
  // Every value other than cash on delivery, unknown ones included, shows as online payment.
  return paymentType == OrderInfoModel::kPaymentCashOnDelivery ? "货到付款" : "在线支付";
}

void OrderDetailPriceView::setViewWithModel(const OrderInfoModel& model) {
  orderPriceLabel_->setText(amountText(model.price));
  discountLabel_->setText(discountText(model.discountPrice));
  feeLabel_->setText(amountText(model.totalfee));
  shouldPayLabel_->setText(amountText(model.shouldPay));
  payTypeLabel_->setText(payTypeText(model.paymentType));
}

}  // namespace mirevo
