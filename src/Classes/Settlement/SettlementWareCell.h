#pragma once

#include <memory>

#include "Classes/Settlement/SettlementWareInfoModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// One goods line of the checkout: name, quantity, price and the remark
// button, whose tap posts "remarkButtonClicked" with the cell's tag (the
// line's index) as decimal text.
class SettlementWareCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SettlementWareCell";
  static constexpr const char* kRemarkButtonClickedNotification = "remarkButtonClicked";
  static constexpr const char* kRemarkedImage = "order_icon_remark.png";
  static constexpr const char* kUnremarkedImage = "order_icon_un_remark.png";

  SettlementWareCell();

  std::shared_ptr<ui::Label> wareInfoLabel;
  std::shared_ptr<ui::Label> wareNumLabel;
  std::shared_ptr<ui::Label> warePriceLabel;
  std::shared_ptr<ui::Button> remarkButton;

  void fill(const SettlementWareInfoModel& line, int index);
  void remarkButtonClicked();

 private:
  bool targetAdded_ = false;
};

}  // namespace mirevo
