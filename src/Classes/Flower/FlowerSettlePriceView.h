#pragma once

#include "Classes/Settlement/SettlementPriceView.h"

namespace mirevo {

// The flower checkout's price block; in the flower checkout (type 6) the
// payment is always online, whatever the settlement offers.
class FlowerSettlePriceView : public SettlementPriceView {
 public:
  static constexpr int kFlowerType = 6;
  static constexpr const char* kOnlinePayment = "在线支付";

  explicit FlowerSettlePriceView(const ui::Rect& frame = {});

  int type = 0;
  void setType(int newType) { type = newType; }
  void setViewWithModel(const SettlementInfoModel& model);
};

}  // namespace mirevo
