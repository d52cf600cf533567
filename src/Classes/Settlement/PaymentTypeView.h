#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Settlement/SettlementModel.h"
#include "Common/QZCheckBox.h"
#include "Common/QZContentItem.h"

namespace mirevo {

// Hears a payment type picked in the block; an empty slot does not answer.
class PaymentTypeViewDelegate {
 public:
  virtual ~PaymentTypeViewDelegate() = default;
  std::function<void(const std::string& typeId)> paymentTypeChanged;
};

// The payment-type block: a title row and one 35-point radio row per type
// on offer (cash on delivery only where the order allows it). Each radio
// carries the tag 11102 plus its type's index in the order's list, so a
// hidden type leaves a gap in the tags.
class PaymentTypeView : public QZContentItem {
 public:
  static constexpr int kFirstRadioTag = 11102;
  static constexpr double kTitleHeight = 46;
  static constexpr double kRowHeight = 35;

  static std::shared_ptr<PaymentTypeView> initWithFrame(const ui::Rect& frame);

  void setData(const std::shared_ptr<SettlementModel>& model, const std::string& usedPaymentType);
  // Checks the radio of the type with `typeId` and unchecks every other.
  void setPaymentType(const std::string& typeId);

  // The radios in list order (hidden types have none).
  std::vector<std::shared_ptr<QZCheckBox>> radios() const;
  // The id of the type whose radio is checked; none while no radio is.
  std::optional<std::string> checkedPaymentType() const;

  std::weak_ptr<PaymentTypeViewDelegate> changeDelegate;

 private:
  using QZContentItem::QZContentItem;
  void build();
  void radioTapped(QZCheckBox& radio);
  std::shared_ptr<QZCheckBox> radioWithTag(int tag) const;

  OrderPayTypeList paymentList_;
  std::shared_ptr<ui::View> payTypeView_;
  // The type last picked here; none until the first pick, so the first
  // tap always reports, even on the type already checked.
  std::shared_ptr<OrderPayTypeMode> seledPayTypeMode_;
  std::shared_ptr<QZCheckBoxDelegate> radioListener_;
};

}  // namespace mirevo
