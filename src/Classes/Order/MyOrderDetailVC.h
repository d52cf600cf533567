#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "Classes/Order/OrderDetailBlocks.h"
#include "Common/OutNetBgView.h"
#include "platform/sys/NotificationCenter.h"
#include "Classes/Order/OrderCancelFlow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

namespace mirevo {

// The store order detail "订单详情" (supermarket, convenience store, fresh
// food): fetches its order and stacks the blocks 10 points apart in a
// scroll view; the cancel bar, shown when the server allows it, cancels
// after a confirmation and fetches the order again.
class MyOrderDetailVC : public BaseViewController {
 public:
  static constexpr double kGap = 10;

  MyOrderDetailVC();

  std::string orderId;
  std::shared_ptr<OrderInfoModel> model;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void getOrderInfo(const std::string& id);
  void initSubViews();
  void layoutSubViews();
  void netWorkChange(const sys::Notification& notification);
  // The pay button of the bar's right slot; built, installed by no one.
  void initRightBtn();
  void btnClick();

  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<OrderStatePathView>& stateView() const { return stateView_; }
  const std::shared_ptr<OrderDetailAddressView>& addressView() const { return addressView_; }
  const std::shared_ptr<OrderDetailWareView>& wareView() const { return wareView_; }
  const std::shared_ptr<OrderDetailPriceView>& priceView() const { return priceView_; }
  const std::shared_ptr<OrderDetailInfoView>& infoView() const { return infoView_; }
  const std::shared_ptr<OrderRemarkView>& remarkView() const { return remarkView_; }
  const std::shared_ptr<OrderCancelView>& cancelView() const { return cancelView_; }
  const std::shared_ptr<OutNetBgView>& outNetView() const { return _outNetView; }
  bool isCancelling() const { return cancelFlow_ && cancelFlow_->isRunning(); }

 private:

  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<OrderStatePathView> stateView_;
  std::shared_ptr<OrderDetailAddressView> addressView_;
  std::shared_ptr<OrderDetailWareView> wareView_;
  std::shared_ptr<OrderDetailPriceView> priceView_;
  std::shared_ptr<OrderDetailInfoView> infoView_;
  std::shared_ptr<OrderRemarkView> remarkView_;
  std::shared_ptr<OrderCancelView> cancelView_;
  std::shared_ptr<OutNetBgView> _outNetView;
  std::shared_ptr<ui::Button> payButton_;
  sys::ScopedObserver netObserver_;
  std::shared_ptr<OrderCancelFlow> cancelFlow_;
};

}  // namespace mirevo
