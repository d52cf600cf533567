/*
 * Builds the 90-point information block and lets its phone label offer a call. setViewWithModel
 * fills the labels and stores the service phone's dialable characters in dialled_. A tap on the
 * label runs openMobile, which shows a confirm alert with this block as its delegate, and
 * clickedButtonAtIndex opens a tel: address when index 1 is chosen. All three steps read dialled_,
 * so a tap before any model, or on a phone with no dialable characters, shows nothing.
 */
#include "Classes/Order/OrderDetailInfoView.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/PhoneNumber.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/Application.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Utf8.h"

namespace mirevo {

OrderDetailInfoView::OrderDetailInfoView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
  const double w = screenWidth();
  // The captions are listed in row order; the loop below places them at y 10, 35 and 60, the same
  // rows as the value labels.
  const char* captions[] = {"订单号码:", "订单时间:", "客服电话:"};
  orderIdLabel_ = SettlementLooks::label({85, 10, w - 95, 20}, 14, "#463417");
  orderTimeLabel_ = SettlementLooks::label({85, 35, w - 95, 20}, 14, "#463417");
  mobileLabel_ = std::make_shared<ui::AttributedLabel>(ui::Rect{85, 60, w - 95, 20});
  mobileLabel_->setBackgroundColor(ui::Color::clearColor());
  mobileLabel_->setFont(ui::Font::systemFont(14));
  mobileLabel_->setTextColor(hexColor("#463417"));
  mobileLabel_->setHighlightedTextColor(ui::Color::whiteColor());
  ui::TextAttributes pressed;
  pressed.foregroundColor = hexColor("#463417");
  mobileLabel_->setActiveLinkAttributes(pressed);
  mobileLabel_->userInteractionEnabled = true;
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The label lives inside this block, so the block outlives its taps.
  tap->addAction([this](ui::GestureRecognizer&) { openMobile(); });
  mobileLabel_->addGestureRecognizer(tap);
  double y = 10;
  for (const char* text : captions) {
    auto caption = SettlementLooks::label({10, y, 70, 20}, 14, "#463417");
    caption->setText(text);
    addSubview(caption);
    y += 25;
  }
  addSubview(orderIdLabel_);
  addSubview(orderTimeLabel_);
  addSubview(mobileLabel_);
  addSubview(SettlementLooks::hairline({0, 0, w, 0.5}, "o2o_splitline_h"));
  // At y 89.5 with a height of 0.5, the bottom line ends at 90, the block's kHeight.
  bottomLineView = SettlementLooks::hairline({0, 89.5, w, 0.5}, "o2o_splitline_h");
  addSubview(bottomLineView);
}

void OrderDetailInfoView::setViewWithModel(const OrderInfoModel& model) {
  orderIdLabel_->setText(std::to_string(model.orderId));
  orderTimeLabel_->setText(model.dateSubmit);
  mobileLabel_->setText(model.servicePhone);
  // An empty result means no link is added and openMobile shows no offer.
  dialled_ = dialableCharacters(model.servicePhone);
  // The link spans the whole shown text, and ui::utf8::length measures it as UTF-8 text rather
  // than as bytes.
  if (!dialled_.empty())
    mobileLabel_->addLinkToPhoneNumber(dialled_, {0, ui::utf8::length(model.servicePhone)});
}

void OrderDetailInfoView::openMobile() {
  if (dialled_.empty()) return;
  // The block passes itself to the alert as a shared delegate; clickedButtonAtIndex treats index 1
  // as the confirm button.
  ui::AlertView::make("是否拨打客服电话:", dialled_,
                      std::static_pointer_cast<ui::AlertViewDelegate>(self<OrderDetailInfoView>()),
                      std::string("取消"), {"确定"})
      ->show();
}

void OrderDetailInfoView::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  // dialled_ is checked again because a new model may have emptied it while the alert was open.
  if (buttonIndex == 1 && !dialled_.empty())
    ui::Application::sharedApplication().openURL("tel://" + dialled_);
}

}  // namespace mirevo
