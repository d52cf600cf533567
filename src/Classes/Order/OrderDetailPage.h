#pragma once

#include <memory>
#include <string>

#include "Classes/App/AppDelegate.h"
#include "Classes/Order/OrderInfoModel.h"
#include "Common/OutNetBgView.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace mirevo {

// What every order detail draws on: a grey page whose scroll view fills
// it and stretches with it.
std::shared_ptr<ui::ScrollView> addOrderDetailScrollView(ui::View& page);

// An order reply shown on a detail screen: the no-network page when the
// fetch failed without an order, then the order (or none) rebuilt and laid out.
template <class Screen>
void showOrderReply(Screen& screen, bool success, std::shared_ptr<OrderInfoModel> order) {
  if (!order && !success && screen.outNetView()) screen.outNetView()->setHidden(false);
  screen.model = std::move(order);
  screen.initSubViews();
  screen.layoutSubViews();
}

// The network is back: the order is asked for again and the no-network page goes.
template <class Screen>
void refetchOrderWhenNetworkIsBack(Screen& screen, const sys::Notification& notification, const std::string& id) {
  if (isNetworkLost(notification)) return;
  screen.getOrderInfo(id);
  if (screen.outNetView()) screen.outNetView()->setHidden(true);
}

}  // namespace mirevo
