#pragma once

#include "Classes/Settlement/SettlementCouponView.h"

namespace mirevo {

// The flower checkout's coupon-code row: the checkout's own, unchanged.
class FlowerSettleCouponView : public SettlementCouponView {
 public:
  using SettlementCouponView::SettlementCouponView;
};

}  // namespace mirevo
