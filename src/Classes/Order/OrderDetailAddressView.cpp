/*
 * Shows the delivery address block. The constructor adds the background image and the fixed title,
 * and setViewWithModel measures the name and address texts to place the labels and size the
 * background. getViewHeight reads the background's height, so it means something only after
 * setViewWithModel.
 */
#include "Classes/Order/OrderDetailAddressView.h"

#include <cmath>

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {

OrderDetailAddressView::OrderDetailAddressView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
  bgView_ = std::make_shared<ui::ImageView>();
  addSubview(bgView_);
  titleLabel_ = SettlementLooks::label({10, 10, 200, 20}, 12, "#7f735a");
  titleLabel_->setText("收货地址");
  addSubview(titleLabel_);
  nameLabel_ = SettlementLooks::label({}, 14, "#463417");
  phoneLabel_ = SettlementLooks::label({}, 14, "#463417");
  addressLabel_ = SettlementLooks::label({}, 14, "#463417");
  addressLabel_->setNumberOfLines(2);
  for (const auto& label : {nameLabel_, phoneLabel_, addressLabel_}) addSubview(label);
}

void OrderDetailAddressView::setViewWithModel(const OrderInfoModel& model) {
  const double w = screenWidth();
  nameLabel_->setText(model.customerName);
  const double nameWidth =
      ui::TextMetrics::boundingSize(model.customerName, nameLabel_->font(), {120, 20}).width;
  nameLabel_->setFrame({10, 35, nameWidth, 20});
  phoneLabel_->setText(model.mobile);
  // The phone starts 20 points after the name's measured right edge.
  phoneLabel_->setFrame({nameLabel_->right() + 20, 35, 150, 20});
  addressLabel_->setText(model.address);
  const double addressHeight =
      ui::TextMetrics::boundingSize(model.address, addressLabel_->font(), {w - 20, 60}).height;
  addressLabel_->setFrame({10, 60, w - 20, addressHeight});
  // The background ends 10 points below the address; a 34-point address gives 60 + 34 + 10 = 104.
  bgView_->setFrame({0, 0, w, addressLabel_->bottom() + 10});
  bgView_->setImage(ui::Image::named("address-frame.png"));
}

int OrderDetailAddressView::getViewHeight() const {
  // Rounded down to whole points, so 104.6 reports 104.
  return static_cast<int>(std::floor(bgView_->height()));
}

}  // namespace mirevo
