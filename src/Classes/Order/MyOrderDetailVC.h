#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "Classes/Order/OrderDetailBlocks.h"
#include "Classes/Order/OrderDetailStack.h"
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
  const std::shared_ptr<OrderStatePathView>& stateView() const { return blocks_.state; }
  const std::shared_ptr<OrderDetailAddressView>& addressView() const { return blocks_.address; }
  const std::shared_ptr<OrderDetailWareView>& wareView() const { return blocks_.ware; }
  const std::shared_ptr<OrderDetailPriceView>& priceView() const { return blocks_.price; }
  const std::shared_ptr<OrderDetailInfoView>& infoView() const { return blocks_.info; }
  const std::shared_ptr<OrderRemarkView>& remarkView() const { return blocks_.remark; }
  const std::shared_ptr<OrderCancelView>& cancelView() const { return blocks_.cancel; }
  const std::shared_ptr<OutNetBgView>& outNetView() const { return _outNetView; }
  bool isCancelling() const { return cancelFlow_ && cancelFlow_->isRunning(); }

 private:

  std::shared_ptr<ui::ScrollView> scrollView_;
  OrderDetailStack<OrderDetailWareView, OrderDetailPriceView> blocks_;
  std::shared_ptr<OutNetBgView> _outNetView;
  std::shared_ptr<ui::Button> payButton_;
  sys::ScopedObserver netObserver_;
  std::shared_ptr<OrderCancelFlow> cancelFlow_;
};

}  // namespace mirevo
