#pragma once

#include <memory>
#include <string>

#include "Classes/App/BaseViewController.h"
#include "Classes/Flower/OrderFlowerOtherInfoView.h"
#include "Classes/Flower/OrderScheduleView.h"
#include "Classes/Flower/WebCashier.h"
#include "Classes/Order/OrderDetailBlocks.h"
#include "Common/OutNetBgView.h"
#include "platform/sys/NotificationCenter.h"
#include "Classes/Order/OrderCancelFlow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

namespace mirevo {

// The flower order detail "订单详情": fetches its order and stacks the
// progress steps, address, goods, delivery time and remark, prices and
// facts 10 points apart. "去支付" in the bar pays an order awaiting online
// payment on the web cashier; the cancel bar, shown when the server allows
// it, cancels after a confirmation and fetches the order again. Both
// ignore taps while their request runs.
class FlowerOrderDetailVC : public BaseViewController {
 public:
  static constexpr double kGap = 10;

  FlowerOrderDetailVC();

  const std::string& orderId() const { return orderId_; }
  void setOrderId(const std::string& id) { orderId_ = id; }
  std::shared_ptr<OrderInfoModel> model;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void getOrderInfo(const std::string& id);
  void initSubViews();
  void layoutSubViews();
  void netWorkChange(const sys::Notification& notification);
  void btnClick();

  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<OrderScheduleView>& scheduleView() const { return scheduleView_; }
  const std::shared_ptr<OrderDetailAddressView>& addressView() const { return addressView_; }
  const std::shared_ptr<OrderDetailWareView>& wareView() const { return wareView_; }
  const std::shared_ptr<OrderFlowerOtherInfoView>& otherInfoView() const { return otherInfoView_; }
  const std::shared_ptr<OrderDetailPriceView>& priceView() const { return priceView_; }
  const std::shared_ptr<OrderDetailInfoView>& infoView() const { return infoView_; }
  const std::shared_ptr<OrderCancelView>& cancelView() const { return cancelView_; }
  const std::shared_ptr<ui::Button>& payButton() const { return payButton_; }
  const std::shared_ptr<OutNetBgView>& outNetView() const { return outNetView_; }

 private:
  void initPayButton();

  std::string orderId_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<OrderScheduleView> scheduleView_;
  std::shared_ptr<OrderDetailAddressView> addressView_;
  std::shared_ptr<OrderDetailWareView> wareView_;
  std::shared_ptr<OrderFlowerOtherInfoView> otherInfoView_;
  std::shared_ptr<OrderDetailPriceView> priceView_;
  std::shared_ptr<OrderDetailInfoView> infoView_;
  std::shared_ptr<OrderCancelView> cancelView_;
  std::shared_ptr<ui::Button> payButton_;
  std::shared_ptr<OutNetBgView> outNetView_;
  sys::ScopedObserver netObserver_;
  CashierPayment paying_;
  std::shared_ptr<OrderCancelFlow> cancelFlow_;
};

}  // namespace mirevo
