#include "Classes/Order/MyOrderListVC.h"

#include "Classes/App/TabRoot.h"

namespace mirevo {

MyOrderListVC::MyOrderListVC() : brisaNetWork_(std::make_shared<BrisaNetWork>()) {
  setUpTabRoot(*this, "订单列表", "tabbar_order.png", "tabbar_order_selected.png");
}

}  // namespace mirevo
