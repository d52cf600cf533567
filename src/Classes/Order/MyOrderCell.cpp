/*
 * Builds one order row in code and fills it from an OrderInfoModel. The constructor lays out a
 * 105-point white card between two hairlines inside the row's content view. setViewWithModel then
 * sets the texts, hands the order to the progress line and shows or hides the pay button. A tap on
 * the pay button goes through btnClick to the weak delegate, which receives the row itself and
 * must find the order from it.
 */
#include "Classes/Order/MyOrderCell.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"

namespace mirevo {

MyOrderCell::MyOrderCell() {
  setBackgroundColor(ui::Color::clearColor());
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  const double w = screenWidth();
  // The card is 105 points high inside a 115-point row (kRowHeight), so the clear background
  // leaves a 10-point gap below each card.
  auto card = std::make_shared<ui::View>(ui::Rect{0, 0, w, 105});
  card->setBackgroundColor(ui::Color::whiteColor());
  contentView()->addSubview(card);
  contentView()->addSubview(SettlementLooks::hairline({0, 0, w, 0.5}));
  // The lower hairline starts at 104.5, so its 0.5-point height ends exactly at the card's bottom
  // edge, 105.
  contentView()->addSubview(SettlementLooks::hairline({0, 104.5, w, 0.5}));
  productImgView = std::make_shared<ui::ImageView>(ui::Rect{17, 17, 55, 55});
  productImgView->layer().cornerRadius = 2;
  productImgView->layer().borderColor = hexColor("#e5ded2");
  // With a zero border width the border colour is set but not drawn.
  productImgView->layer().borderWidth = 0;
  productImgView->contentMode = ui::ContentMode::ScaleAspectFill;
  productImgView->clipsToBounds = true;
  card->addSubview(productImgView);
  orderTypeLabel =
      SettlementLooks::label({15, 80, 60, 20}, 12, "#7f735a", ui::TextAlignment::Center);
  timeLabel = SettlementLooks::label({85, 10, w - 95, 20}, 12, "#7f735a");
  addressLabel = SettlementLooks::label({85, 30, w - 95, 30}, 12, "#7f735a");
  for (const auto& label : {orderTypeLabel, timeLabel, addressLabel}) card->addSubview(label);
  stateView = std::make_shared<OrderStateLineView>(ui::Rect{79, 63, w - 180, 40});
  card->addSubview(stateView);
  // Placed at w - 60 with width 50, which leaves a 10-point right margin; on a 320-point screen it
  // spans x 260 to 310.
  gotoPayBtn = std::make_shared<ui::Button>(ui::Rect{w - 60, 8, 50, 28});
  gotoPayBtn->setBackgroundColor(hexColor("#804355"));
  gotoPayBtn->layer().cornerRadius = 5;
  gotoPayBtn->layer().setMasksToBounds(true);
  gotoPayBtn->setTitle("去支付");
  gotoPayBtn->setTitleColor(ui::Color::whiteColor());
  gotoPayBtn->titleLabel()->setFont(ui::Font::systemFont(12));
  // The button lives inside this row, so the row outlives its taps.
  gotoPayBtn->addAction([this](ui::Control&) { btnClick(); }, ui::kControlEventTouchUpInside);
  card->addSubview(gotoPayBtn);
}

void MyOrderCell::setViewWithModel(const OrderInfoModel& order) {
  timeLabel->setText(timeText(order.dateSubmit));
  addressLabel->setText(order.address);
  orderTypeLabel->setText(OrderInfoModel::serviceTypeName(order.serviceType));
  stateView->setViewWithModel(order);
  // Visibility follows isPayable on every fill, so a row filled again with a non-payable order
  // hides the button.
  gotoPayBtn->setHidden(!order.isPayable());
  // An order without wares leaves the picture as it already was.
  if (order.wareList.empty()) return;
  // Takeaway orders show a fixed bundled picture; other channels load the first ware's image path,
  // with a placeholder image passed along.
  if (order.serviceType == OrderInfoModel::kTakeaway) {
    productImgView->setImage(ui::Image::named("cate"));
  } else {
    productImgView->setImageWithURL(order.wareList.front()->imgPath,
                                    ui::Image::named("order_placeholder.png"));
  }
}

void MyOrderCell::btnClick() {
  // The delegate is held weakly; once the listener is gone, taps do nothing.
  if (auto listener = delegate.lock()) listener->gotoPayWithCell(*this);
}

}  // namespace mirevo
