#pragma once

#include <memory>
#include <string>

#include "Classes/App/BaseViewController.h"
#include "Classes/Order/OrderDetailBlocks.h"
#include "Classes/Order/OrderDetailStack.h"
#include "Classes/Takeaway/FoodsOrderPriceView.h"
#include "Classes/Takeaway/FoodsOrderWareTableView.h"
#include "Common/OutNetBgView.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ScrollView.h"

namespace mirevo {

// The takeaway order detail "订单详情": the order's blocks stacked 10 points
// apart, rebuilt on every reply. A takeaway order is cancelled by calling
// customer service: the cancel bar offers the service number, and only
// its dialable characters are offered and called.
class FoodsOrderDetailVC : public BaseViewController, public ui::ActionSheetDelegate, public ui::AlertViewDelegate {
 public:
  static constexpr const char* kSheetTitle = "联系客服取消订单";
  static constexpr const char* kCallTitle = "是否拨打客服电话:";

  FoodsOrderDetailVC();

  const std::string& orderId() const { return orderId_; }
  void setOrderId(const std::string& id) { orderId_ = id; }
  std::shared_ptr<OrderInfoModel> model;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void getOrderInfo(const std::string& id);
  void initSubViews();
  void layoutSubViews();
  void openMobile();

  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<FoodsOrderWareTableView>& wareView() const { return blocks_.ware; }
  const std::shared_ptr<OrderRemarkView>& remarkView() const { return blocks_.remark; }
  const std::shared_ptr<OrderCancelView>& cancelView() const { return blocks_.cancel; }
  const std::shared_ptr<OutNetBgView>& outNetView() const { return outNetView_; }

 private:
  void showContactSheet();
  void netWorkChange(const sys::Notification& notification);

  std::string orderId_;
  // The service number as the cancel bar last captured it, dialable characters only.
  std::string dialled_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  OrderDetailStack<FoodsOrderWareTableView, FoodsOrderPriceView> blocks_;
  std::shared_ptr<OutNetBgView> outNetView_;
  sys::ScopedObserver netObserver_;
};

}  // namespace mirevo
