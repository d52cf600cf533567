#pragma once

#include <memory>
#include <string>

#include "Classes/Order/OrderInfoModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The detail's price block, 140 points high: goods amount, discount,
// delivery fee, amount to pay and the payment type.
class OrderDetailPriceView : public ui::View {
 public:
  static constexpr double kHeight = 140;

  explicit OrderDetailPriceView(const ui::Rect& frame = {});

  void setViewWithModel(const OrderInfoModel& model);

  // "￥%.2f"; the discount always with its minus ("￥-0.00").
  static std::string amountText(double amount);
  static std::string discountText(double amount);
  static std::string payTypeText(int32_t paymentType);

  const std::shared_ptr<ui::Label>& orderPriceLabel() const { return orderPriceLabel_; }
  const std::shared_ptr<ui::Label>& discountLabel() const { return discountLabel_; }
  const std::shared_ptr<ui::Label>& feeLabel() const { return feeLabel_; }
  const std::shared_ptr<ui::Label>& shouldPayLabel() const { return shouldPayLabel_; }
  const std::shared_ptr<ui::Label>& payTypeLabel() const { return payTypeLabel_; }

 private:
  std::shared_ptr<ui::Label> orderPriceLabel_;
  std::shared_ptr<ui::Label> discountLabel_;
  std::shared_ptr<ui::Label> feeLabel_;
  std::shared_ptr<ui::Label> shouldPayLabel_;
  std::shared_ptr<ui::Label> payTypeLabel_;
};

}  // namespace mirevo
