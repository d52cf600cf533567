#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace mirevo {

// The checkout's coupon-code row: a free-text field and the use button,
// whose tap posts "useCoupon". The screen locks the row once a code is
// accepted and clears it when one is refused.
class SettlementCouponView : public ui::View {
 public:
  static constexpr const char* kUseCouponNotification = "useCoupon";
  static constexpr const char* kPlaceholder = "请输入优惠码";
  static constexpr const char* kEnabledImage = "identifying-code.png";
  static constexpr const char* kDisabledImage = "identifying-code_disable.png";

  SettlementCouponView();
  explicit SettlementCouponView(const ui::Rect& frame);

  std::shared_ptr<ui::TextField> couponTextField;
  std::shared_ptr<ui::Button> useButton;

  static void useButtonClicked();
  std::string getCoupon() const { return couponTextField->text(); }
  void setCouponText(const std::string& text) { couponTextField->setText(text); }
  void setEnable(bool enable);

 private:
  class FieldDelegate;
  std::shared_ptr<FieldDelegate> fieldDelegate_;
};

}  // namespace mirevo
