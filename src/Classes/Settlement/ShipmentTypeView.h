#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/Settlement/SettlementModel.h"
#include "Common/QZCheckBox.h"
#include "Common/QZContentItem.h"
#include "Common/QZPriceLabel.h"
#include "platform/ui/Button.h"

namespace mirevo {

// Hears the one-hour box; an empty slot does not answer.
class ShipmentTypeViewDelegate {
 public:
  virtual ~ShipmentTypeViewDelegate() = default;
  std::function<void(bool checked)> oneHourChanged;
};

// The delivery block of the order confirmation: the one-hour option (shown
// when the order offers it), a link to the goods list page and the goods
// amount, cash back and freight. 140 points high, 220 with the option.
class ShipmentTypeView : public QZContentItem {
 public:
  static constexpr double kHeight = 140;
  static constexpr double kHeightWithOneHour = 220;
  static constexpr const char* kLinkTitle = "查看详细商品信息>";
  static constexpr const char* kOneHourTitle = "使用1小时达增值服务";

  static std::shared_ptr<ShipmentTypeView> initWithFrame(const ui::Rect& frame);

  void setData(const std::shared_ptr<SettlementModel>& model, const std::string& paymentType);
  void setViewWithChecked(bool checked, double freight);
  // Opens the goods list page for the kept order over the screen that
  // shows the block.
  void toWareListAction();

  std::weak_ptr<ShipmentTypeViewDelegate> shipDelegate;

  const std::shared_ptr<QZCheckBox>& oneHourBox() const { return chkOneHour_; }
  const std::shared_ptr<ui::View>& oneHourView() const { return oneHourView_; }
  const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
  const std::shared_ptr<QZPriceLabel>& primitivePriceLabel() const { return lblPrimitivePrice_; }
  const std::shared_ptr<QZPriceLabel>& cashBackLabel() const { return lblCashBack_; }
  const std::shared_ptr<QZPriceLabel>& freightLabel() const { return lblFreight_; }

 private:
  using QZContentItem::QZContentItem;
  void build();
  void buildOneHourArea();
  void buildAmountArea();
  void oneHourTapped(bool checked);

  std::shared_ptr<SettlementModel> settlementModel_;
  std::string paymentTypeNow_;
  std::shared_ptr<QZCheckBox> chkOneHour_;
  std::shared_ptr<QZCheckBoxDelegate> boxListener_;
  std::shared_ptr<ui::View> oneHourView_;
  std::shared_ptr<ui::View> bottomView_;
  std::shared_ptr<QZPriceLabel> lblPrimitivePrice_;
  std::shared_ptr<QZPriceLabel> lblCashBack_;
  std::shared_ptr<QZPriceLabel> lblFreight_;
};

}  // namespace mirevo
