#pragma once

#include <memory>

#include "Classes/Order/OrderInfoModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// A takeaway order's prices: amount, packing, delivery, to pay, and the
// payment type, which is always cash on delivery.
class FoodsOrderPriceView : public ui::View {
 public:
  static constexpr double kHeight = 140;
  static constexpr const char* kPayType = "货到付款";

  explicit FoodsOrderPriceView(const ui::Rect& frame = {});
  void setViewWithModel(const OrderInfoModel& model);

 private:
  std::shared_ptr<ui::Label> orderPriceLabel_;
  std::shared_ptr<ui::Label> packPriceLabel_;
  std::shared_ptr<ui::Label> deliveryPriceLabel_;
  std::shared_ptr<ui::Label> shouldPayLabel_;
  std::shared_ptr<ui::Label> payTypeLabel_;
};

}  // namespace mirevo
