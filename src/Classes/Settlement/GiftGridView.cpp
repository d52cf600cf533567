/*
 * Lays out one gift-card tile with fixed frames and fills it from a GiftModel. build must run
 * once, through initWithFrame, before setGift, because setGift writes into the labels that build
 * creates.
 */
#include "Classes/Settlement/GiftGridView.h"

#include "Classes/Settlement/CouponsModel.h"
#include "Classes/Settlement/OrderConfirmLooks.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"

namespace mirevo {

std::shared_ptr<GiftGridView> GiftGridView::initWithFrame(const ui::Rect& frame) {
  // The inherited constructor is private, so make_shared cannot reach it, but a plain new inside
  // the class can.
  auto view = std::shared_ptr<GiftGridView>(new GiftGridView(frame));
  view->build();
  return view;
}

void GiftGridView::build() {
  setBackgroundColor(ui::Color::whiteColor());
  checkBox = QZCheckBox::initWithTitle("");
  // The tile takes the tap; the box only shows the state.
  checkBox->userInteractionEnabled = false;
  addSubview(checkBox);
  // Centres the box in the 40-point left gutter and vertically in the tile, so the frame passed to
  // initWithFrame must already carry the tile's height.
  checkBox->setFrame({(40 - checkBox->width()) / 2, (height() - checkBox->height()) / 2, checkBox->width(),
                      checkBox->height()});
  lblTitle_ = SettlementLooks::label({38, 14, 100, 20}, 15, "#333333");
  lblTitle_->setFont(ui::Font::boldSystemFont(15));
  addSubview(lblTitle_);
  lblCardNo_ = SettlementLooks::label({191, 14, 120, 20}, 12, "#cacaca", ui::TextAlignment::Right);
  addSubview(lblCardNo_);
  addSubview(OrderConfirmLooks::sizedLabel({38, 39}, 12, "#888888", "余额:"));
  lblLeaveMoney_ = std::make_shared<QZPriceLabel>(ui::Rect{80, 39, 80, 17});
  lblLeaveMoney_->setFont(ui::Font::boldSystemFont(12));
  lblLeaveMoney_->setTextColor(hexColor("#888888"));
  lblLeaveMoney_->setBackgroundColor(ui::Color::clearColor());
  addSubview(lblLeaveMoney_);
  addSubview(OrderConfirmLooks::sizedLabel({38, 55}, 12, "#888888", "有效期限:"));
  lblEndTime_ = SettlementLooks::label({102, 55, 190, 17}, 12, "#888888");
  addSubview(lblEndTime_);
}

void GiftGridView::setGift(const std::shared_ptr<GiftModel>& gift) {
  gift_ = gift;
  // A null gift replaces the stored model, but the labels keep showing the previous card.
  if (!gift) return;
  checkBox->setChecked(gift->selected);
  // amount is raw Json, so it is turned into text before "元Korvo卡" is appended.
  lblTitle_->setText(textOfValue(gift->amount) + "元Korvo卡");
  OrderConfirmLooks::showAmount(*lblLeaveMoney_, gift->leaveMoney);
  lblCardNo_->setText(gift->id);
  lblEndTime_->setText(datePartOf(gift->timeEnd));
}

}  // namespace mirevo
