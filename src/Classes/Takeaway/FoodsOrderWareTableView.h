#pragma once

#include "Classes/Order/OrderDetailWareCell.h"
#include "Classes/Order/OrderDetailWareView.h"

namespace mirevo {

// A takeaway order's dishes: the order detail's goods block under the
// title "订单信息", one row per dish with its unit price.
class FoodsOrderWareTableView : public OrderDetailWareView {
 public:
  explicit FoodsOrderWareTableView(const ui::Rect& frame = {}) : OrderDetailWareView(frame) { setTitle("订单信息"); }
};

// A dish row: the goods row of the order detail ("x%d", "¥%.2f" of the unit price).
using FoodsOrderWareTableViewCell = OrderDetailWareCell;

}  // namespace mirevo
