#pragma once

#include <cmath>
#include <initializer_list>
#include <memory>

#include "Classes/Order/OrderDetailBlocks.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "platform/ui/ScrollView.h"

namespace mirevo {

// The blocks an order detail stacks in its scroll view, 10 points apart:
// state, address, goods, prices, information, remark and cancel bar. The
// details differ only in their goods and price blocks.
template <class WareView, class PriceView>
struct OrderDetailStack {
  static constexpr double kGap = 10;

  std::shared_ptr<OrderStatePathView> state;
  std::shared_ptr<OrderDetailAddressView> address;
  std::shared_ptr<WareView> ware;
  std::shared_ptr<PriceView> price;
  std::shared_ptr<OrderDetailInfoView> info;
  std::shared_ptr<OrderRemarkView> remark;
  std::shared_ptr<OrderCancelView> cancel;

  // Replaces the scroll view's blocks by fresh ones for `order`; the cancel
  // bar shows only when the server allows a cancel.
  void rebuild(ui::ScrollView& scroll, const OrderInfoModel& order) {
    for (const auto& subview : std::vector(scroll.subviews())) subview->removeFromSuperview();
    state = std::make_shared<OrderStatePathView>(ui::Rect{}, order.curTrack);
    address = std::make_shared<OrderDetailAddressView>();
    ware = std::make_shared<WareView>();
    price = std::make_shared<PriceView>();
    info = std::make_shared<OrderDetailInfoView>();
    remark = std::make_shared<OrderRemarkView>();
    cancel = std::make_shared<OrderCancelView>();
    for (const std::shared_ptr<ui::View>& block :
         std::initializer_list<std::shared_ptr<ui::View>>{state, address, ware, price, info, remark, cancel}) {
      scroll.addSubview(block);
    }
    cancel->setHidden(!order.cancelSwitch);
  }

  // Fills the blocks and stacks them; the content ends 10 below the cancel
  // bar, whose place counts also while it is hidden.
  void layout(ui::ScrollView& scroll, const OrderInfoModel& order) {
    const double w = screenWidth();
    state->setViewWithModel(order);
    state->setFrame({0, 0, w, OrderStatePathView::kHeight});
    address->setViewWithModel(order);
    address->setFrame({0, state->bottom() + kGap, w, static_cast<double>(address->getViewHeight())});
    ware->setViewWithWareList(order.wareList);
    ware->setFrame({0, address->bottom() + kGap, w, static_cast<double>(ware->getTableHeight())});
    ware->updateTable();
    price->setFrame({0, ware->bottom() + kGap, w, PriceView::kHeight});
    price->setViewWithModel(order);
    info->setFrame({0, price->bottom() + kGap, w, OrderDetailInfoView::kHeight});
    info->setViewWithModel(order);
    remark->setViewWithModel(order);
    remark->setFrame({0, info->bottom() + kGap, w, std::floor(remark->getViewHeight())});
    cancel->setFrame({0, remark->bottom() + kGap, w, OrderCancelView::heightForWidth(w)});
    scroll.setContentSize({w, cancel->bottom() + kGap});
  }
};

}  // namespace mirevo
