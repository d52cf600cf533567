#pragma once

#include <memory>
#include <string>

#include "Classes/Settlement/SettlementInfoModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The checkout's price block: goods amount, discount, delivery fee, amount
// to pay and the checked payment type.
class SettlementPriceView : public ui::View {
 public:
  static constexpr double kHeight = 140;

  SettlementPriceView();
  explicit SettlementPriceView(const ui::Rect& frame);

  void setViewWithModel(const SettlementInfoModel& model);

  // The amount texts: "¥ %.2f", the discount with a leading minus.
  static std::string amountText(double amount);
  static std::string discountText(double amount);
  // The name of the checked payment type, the first of equal codes; none
  // when nothing matches.
  static std::optional<std::string> checkedPayName(const SettlementInfoModel& model);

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
