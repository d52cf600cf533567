/*
 * Builds and fills one coupon row: a radio box on the left, then a block holding the amount taken
 * off, the quota, the scope and the validity dates, with a rule line at 80 points. setCoupon
 * copies a coupon into the box and labels, and setCanUsed shows or hides the box and shifts the
 * block. A tap on the box reaches the weak couponCellDelegate's setCouple with the stored coupon,
 * the box's new state and the box itself.
 */
#include "Classes/Settlement/CouponCell.h"

#include "Classes/Settlement/OrderConfirmLooks.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"

namespace mirevo {

CouponCell::CouponCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  setBackgroundColor(ui::Color::whiteColor());
  checkBox_ = QZCheckBox::initWithTitle("");
  checkBox_->transToRadio();
  contentView()->addSubview(checkBox_);
  checkBox_->setFrame({6, 24, 32, 32});
  boxListener_ = std::make_shared<QZCheckBoxDelegate>();
  // Answers only while the delegate is alive, has a setCouple and a coupon is set; otherwise the
  // tap still flips the box but nobody hears it.
  boxListener_->checkView = [this](QZCheckBox& box, bool checked) {
    const auto listener = couponCellDelegate.lock();
    if (listener && listener->setCouple && coupon_) listener->setCouple(coupon_, checked, box);
  };
  // The cell owns the listener through boxListener_, so it lasts as long as the cell whatever the
  // box itself keeps.
  checkBox_->delegate = boxListener_;

  viewContent_ = std::make_shared<ui::View>(ui::Rect{32, 0, 290, 80});
  lblDiscount_ = std::make_shared<QZPriceLabel>(ui::Rect{16, 10, 100, 20});
  lblQuota_ = std::make_shared<ui::Label>(ui::Rect{70, 10, 120, 20});
  // The cast gives both entries the type ui::Label, so they fit one initializer list and get the
  // same bold red style.
  for (const auto& label : {std::static_pointer_cast<ui::Label>(lblDiscount_), lblQuota_}) {
    label->setFont(ui::Font::boldSystemFont(14));
    label->setTextColor(hexColor("#db2929"));
    label->setBackgroundColor(ui::Color::clearColor());
    viewContent_->addSubview(label);
  }
  viewContent_->addSubview(OrderConfirmLooks::sizedLabel({15, 38}, 14, "#a0978d", "使用范围:"));
  lblScope_ = QZWareTitleLabel::titleLabel();
  lblScope_->setFrame({80, 38, 180, 20});
  lblScope_->setFont(ui::Font::systemFont(14));
  lblScope_->setTextColor(hexColor("#a0978d"));
  lblScope_->setNumberOfLines(0);
  viewContent_->addSubview(lblScope_);
  viewContent_->addSubview(OrderConfirmLooks::sizedLabel({15, 56}, 14, "#a0978d", "有效期:"));
  lblDeadline_ = SettlementLooks::label({70, 56, 180, 20}, 14, "#a0978d");
  viewContent_->addSubview(lblDeadline_);
  contentView()->addSubview(viewContent_);
  contentView()->addSubview(OrderConfirmLooks::rowLine(80));
}

void CouponCell::setCoupon(const std::shared_ptr<CouponsModel>& coupon) {
  coupon_ = coupon;
  // A null coupon is still stored, so box taps stop reaching the delegate, while the labels keep
  // the texts of the previous coupon.
  if (!coupon) return;
  checkBox_->setChecked(coupon->selected);
  OrderConfirmLooks::showAmount(*lblDiscount_, OrderConfirmLooks::twoDecimals(coupon->discount));
  // First-kind coupons still get the quota text; the label is only hidden for them.
  lblQuota_->setHidden(coupon->couponType == 0);
  lblQuota_->setText("(满" + textOfValue(coupon->quota) + ")");
  lblScope_->setTextWithWareName(coupon->scope, "");
  // "2014-9-10 12:00" and "2015-9-10 12:00" show as "2014-9-10至2015-9-10"; a time without a blank
  // leaves its side empty.
  lblDeadline_->setText(datePartOf(coupon->beginTime) + "至" + datePartOf(coupon->endTime));
}

void CouponCell::setCanUsed(bool canUsed) {
  checkBox_->setAlpha(canUsed ? 1 : 0);
  auto frame = viewContent_->frame();
  // The block starts at x 32, so the first call always moves it: to 30 beside the box, or to 0
  // when the box is hidden.
  frame.origin.x = canUsed ? 30 : 0;
  viewContent_->setFrame(frame);
}

}  // namespace mirevo
