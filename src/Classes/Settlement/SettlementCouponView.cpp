/*
 * Builds the coupon row: a text field whose delegate drops the keyboard on Done, and a button that
 * posts the use-coupon notification through the default center. setEnable switches both controls
 * together and swaps the button picture so the disabled look matches.
 */
#include "Classes/Settlement/SettlementCouponView.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "platform/sys/NotificationCenter.h"

namespace mirevo {

class SettlementCouponView::FieldDelegate : public ui::TextFieldDelegate {
 public:
  std::optional<bool> textFieldShouldReturn(ui::TextField& field) override {
    field.resignFirstResponder();
    return true;
  }
};

SettlementCouponView::SettlementCouponView() : SettlementCouponView(ui::Rect{}) {}

SettlementCouponView::SettlementCouponView(const ui::Rect& frame)
    : ui::View(frame), fieldDelegate_(std::make_shared<FieldDelegate>()) {
  setBackgroundColor(ui::Color::whiteColor());
  const double w = screenWidth();
  // The field is the width less 100 points, ending at w - 90, which leaves room for the 70-point
  // button with 10-point gaps on each side.
  couponTextField = std::make_shared<ui::TextField>(ui::Rect{10, 10, w - 100, 24});
  couponTextField->setPlaceholder(kPlaceholder);
  couponTextField->setFont(ui::Font::systemFont(14));
  couponTextField->traits.returnKeyType = ui::ReturnKeyType::Done;
  couponTextField->accessibilityLabel = "优惠码";
  couponTextField->delegate = fieldDelegate_;
  addSubview(couponTextField);
  useButton = std::make_shared<ui::Button>(ui::Rect{couponTextField->right() + 10, 7, 70, 30});
  useButton->setBackgroundImage(ui::Image::named(kEnabledImage), ui::kControlStateNormal);
  // The lambda captures nothing, because the static handler reaches listeners only through the
  // notification.
  useButton->addAction([](ui::Control&) { useButtonClicked(); },
                       ui::kControlEventTouchUpInside);
  addSubview(useButton);
  addSubview(SettlementLooks::hairline({0, 0, w, 0.5}));
  addSubview(SettlementLooks::hairline({0, 43.5, w, 0.5}));
}

void SettlementCouponView::useButtonClicked() {
  sys::NotificationCenter::defaultCenter().post(kUseCouponNotification);
}

void SettlementCouponView::setEnable(bool enable) {
  couponTextField->setEnabled(enable);
  useButton->setEnabled(enable);
  // Only the normal-state picture is replaced.
  useButton->setBackgroundImage(ui::Image::named(enable ? kEnabledImage : kDisabledImage), ui::kControlStateNormal);
}

}  // namespace mirevo
