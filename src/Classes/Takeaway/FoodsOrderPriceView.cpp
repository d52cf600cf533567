/*
 * Shows a takeaway order's five price rows. The constructor adds captioned, coloured label rows
 * through SettlementLooks and keeps each row's label. setViewWithModel then fills those labels
 * from an order.
 */
#include "Classes/Takeaway/FoodsOrderPriceView.h"

#include "Classes/Order/OrderDetailPriceView.h"
#include "Classes/Settlement/SettlementLooks.h"

namespace mirevo {

FoodsOrderPriceView::FoodsOrderPriceView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
  // Each entry's pointer receives the label its row creates; setViewWithModel needs all five set.
  SettlementLooks::addPriceRows(*this, {{"订单金额", "#463417", &orderPriceLabel_},
                                        {"包装费:", "#ff5757", &packPriceLabel_},
                                        {"配送费:", "#463417", &deliveryPriceLabel_},
                                        {"应付总金额:", "#ff5757", &shouldPayLabel_},
                                        {"支付方式:", "#463417", &payTypeLabel_}});
}

void FoodsOrderPriceView::setViewWithModel(const OrderInfoModel& model) {
  orderPriceLabel_->setText(OrderDetailPriceView::amountText(model.price));
  packPriceLabel_->setText(OrderDetailPriceView::amountText(model.packagingCost));
  // The delivery row shows the order's totalfee field.
  deliveryPriceLabel_->setText(OrderDetailPriceView::amountText(model.totalfee));
  shouldPayLabel_->setText(OrderDetailPriceView::amountText(model.shouldPay));
  // The payment row is fixed text, whatever the order holds.
  payTypeLabel_->setText(kPayType);
}

}  // namespace mirevo
