#pragma once

#include <functional>
#include <memory>

#include "Classes/Settlement/CouponsModel.h"
#include "Common/QZCheckBox.h"
#include "Common/QZPriceLabel.h"
#include "Common/QZWareTitleLabel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// Hears a coupon's radio box; an empty slot does not answer.
class CouponCellDelegate {
 public:
  virtual ~CouponCellDelegate() = default;
  std::function<void(const std::shared_ptr<CouponsModel>& coupon, bool checked, QZCheckBox& box)> setCouple;
};

// One coupon: its radio box (usable coupons only), what it takes off, its
// quota, scope and validity.
class CouponCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CouponCell";
  static constexpr double kHeight = 80;

  CouponCell();

  void setCoupon(const std::shared_ptr<CouponsModel>& coupon);
  // A usable coupon shows its box; an unusable one hides it (alpha 0, so
  // it takes no tap) and its texts start at the left edge.
  void setCanUsed(bool canUsed);

  std::weak_ptr<CouponCellDelegate> couponCellDelegate;

  const std::shared_ptr<QZCheckBox>& checkBox() const { return checkBox_; }
  const std::shared_ptr<ui::View>& contentBlock() const { return viewContent_; }
  const std::shared_ptr<QZPriceLabel>& discountLabel() const { return lblDiscount_; }
  const std::shared_ptr<ui::Label>& quotaLabel() const { return lblQuota_; }
  const std::shared_ptr<QZWareTitleLabel>& scopeLabel() const { return lblScope_; }
  const std::shared_ptr<ui::Label>& deadlineLabel() const { return lblDeadline_; }

 private:
  std::shared_ptr<CouponsModel> coupon_;
  std::shared_ptr<QZCheckBox> checkBox_;
  std::shared_ptr<QZCheckBoxDelegate> boxListener_;
  std::shared_ptr<ui::View> viewContent_;
  std::shared_ptr<QZPriceLabel> lblDiscount_;
  std::shared_ptr<ui::Label> lblQuota_;
  std::shared_ptr<QZWareTitleLabel> lblScope_;
  std::shared_ptr<ui::Label> lblDeadline_;
};

}  // namespace mirevo
