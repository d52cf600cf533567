/*
 * Draws the checkout's address block inside a framed background image and turns a tap on it into a
 * notification. Each setViewWithModel call throws away the previous background and labels and
 * fills a new one, with the address or with a prompt when there is none. The block's height, read
 * through getViewHeight, follows that background's frame. Widths come from the screen width, not
 * from the view's own frame.
 */
#include "Classes/Settlement/SettlementAddressView.h"

#include <algorithm>

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/CommonFunction.h"
#include "Common/ScreenMetrics.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {

SettlementAddressView::SettlementAddressView() : SettlementAddressView(ui::Rect{}) {}

SettlementAddressView::SettlementAddressView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
}

void SettlementAddressView::setViewWithModel(const std::shared_ptr<SettlementAddressModel>& model) {
  // The old background holds every earlier label, so removing it clears the block before the
  // refill.
  if (bgView_) bgView_->removeFromSuperview();
  bgView_ = std::make_shared<ui::ImageView>();
  addSubview(bgView_);
  // Resetting matters for the prompt case, which creates none of these labels.
  iconImageView_.reset();
  titleLabel_.reset();
  nameLabel_.reset();
  phoneLabel_.reset();
  addressLabel_.reset();
  // A null model and an id of 0 both get the prompt.
  if (model && model->addressID != 0) {
    fillAddress(*model);
  } else {
    fillPrompt();
  }
  bgView_->setImage(ui::Image::named("address-frame.png"));
  // One recogniser for the block's life: refills add none, so a tap posts once.
  if (!hasTapRecognizer_) {
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The action holds the view weakly, so the recogniser does not keep the view alive.
    std::weak_ptr<ui::View> weak = weak_from_this();
    tap->addAction([weak](ui::GestureRecognizer&) {
      if (auto me = std::static_pointer_cast<SettlementAddressView>(weak.lock())) me->changeAddress();
    });
    addGestureRecognizer(tap);
    hasTapRecognizer_ = true;
  }
}

void SettlementAddressView::fillAddress(const SettlementAddressModel& model) {
  const double w = screenWidth();
  iconImageView_ = std::make_shared<ui::ImageView>(ui::Rect{10, 15, 10, 12});
  iconImageView_->setImage(ui::Image::named("location.png"));
  titleLabel_ = SettlementLooks::label({25, 10, 200, 20}, 12, "#7f735a");
  titleLabel_->setText("收货地址");
  const ui::Font font = ui::Font::systemFont(14);
  // The name label is as wide as the measured name, capped at 120 points, and the phone starts 20
  // points after it; e.g. a 56-point name ends at x 66, which puts the phone at x 86.
  const double nameWidth = std::min(120.0, ui::TextMetrics::width(model.name, font));
  nameLabel_ = SettlementLooks::label({10, 35, nameWidth, 20}, 14, "#463417");
  nameLabel_->setText(model.name);
  phoneLabel_ = SettlementLooks::label({nameLabel_->right() + 20, 35, 150, 20}, 14, "#463417");
  phoneLabel_->setText(model.mobile);
  const double addressHeight =
      std::min(60.0, CommonFunction::getStringSize(model.fullAddress, w - 40, font).height);
  addressLabel_ = SettlementLooks::label({10, 60, w - 40, addressHeight}, 14, "#463417");
  addressLabel_->setNumberOfLines(2);
  addressLabel_->setText(model.fullAddress);
  bgView_->setFrame({0, 0, w, addressLabel_->bottom() + 10});
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{iconImageView_, titleLabel_, nameLabel_,
                                                                           phoneLabel_, addressLabel_}) {
    bgView_->addSubview(part);
  }
}

void SettlementAddressView::fillPrompt() {
  const double w = screenWidth();
  bgView_->setFrame({0, 0, w, kPromptHeight});
  // A 200 by 30 label centred both ways in the prompt-height background.
  auto prompt = SettlementLooks::label({(w - 200) / 2, (kPromptHeight - 30) / 2, 200, 30}, 14, "#463417");
  prompt->setText(kPrompt);
  bgView_->addSubview(prompt);
}

int SettlementAddressView::getViewHeight() const {
  // Returns 0 before the first setViewWithModel; a fractional height is truncated.
  return bgView_ ? static_cast<int>(bgView_->frame().height()) : 0;
}

void SettlementAddressView::changeAddress() {
  sys::NotificationCenter::defaultCenter().post(kChangeAddressNotification);
}

void SettlementAddressView::useCoupon() { sys::NotificationCenter::defaultCenter().post("useCoupon"); }

}  // namespace mirevo
