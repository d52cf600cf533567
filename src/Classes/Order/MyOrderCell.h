#pragma once

#include <memory>

#include "Classes/Order/OrderInfoModel.h"
#include "Classes/Order/OrderStateLineView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

class MyOrderCell;

class MyOrderCellDelegate {
 public:
  virtual ~MyOrderCellDelegate() = default;
  virtual void gotoPayWithCell(MyOrderCell& cell) = 0;
};

// One row of the order list, 115 points high: a white card with the goods
// picture, the channel name, the time, the address, the progress line and,
// for an order that awaits online payment, "去支付".
class MyOrderCell : public ui::TableViewCell {
 public:
  static constexpr double kRowHeight = 115;

  MyOrderCell();

  // Fills the row from an order.
  void setViewWithModel(const OrderInfoModel& order);
  void btnClick();

  static std::string timeText(const std::string& dateSubmit) { return "下单时间:" + dateSubmit; }

  std::shared_ptr<ui::ImageView> productImgView;
  std::shared_ptr<ui::Label> orderTypeLabel;
  std::shared_ptr<ui::Label> timeLabel;
  std::shared_ptr<ui::Label> addressLabel;
  std::shared_ptr<OrderStateLineView> stateView;
  std::shared_ptr<ui::Button> gotoPayBtn;
  std::weak_ptr<MyOrderCellDelegate> delegate;
};

}  // namespace mirevo
