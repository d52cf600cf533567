#include "Classes/Order/MyOrderDetailVC.h"

#include "Classes/App/AppDelegate.h"
#include "Classes/Order/OrderInfoManager.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/WaitDialog.h"
#include "platform/ui/BarButtonItem.h"

namespace mirevo {

MyOrderDetailVC::MyOrderDetailVC() { setTitle("订单详情"); }

void MyOrderDetailVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  scrollView_ = std::make_shared<ui::ScrollView>(
      ui::Rect{0, 0, SettlementLooks::screenWidth(), view()->height()});
  scrollView_->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
  view()->addSubview(scrollView_);
  getOrderInfo(orderId);
  _outNetView = std::make_shared<OutNetBgView>(
      ui::Rect{0, 64, SettlementLooks::screenWidth(), SettlementLooks::screenHeight() - 64});
  _outNetView->setHidden(true);
  view()->addSubview(_outNetView);
}

void MyOrderDetailVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  auto& center = sys::NotificationCenter::defaultCenter();
  std::weak_ptr<MyOrderDetailVC> weak = self<MyOrderDetailVC>();
  netObserver_ = sys::ScopedObserver(
      center, center.addObserver(kNetStatusChangeNotification, [weak](const auto& n) {
        if (auto screen = weak.lock()) screen->netWorkChange(n);
      }));
}

void MyOrderDetailVC::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  netObserver_ = {};
}

void MyOrderDetailVC::getOrderInfo(const std::string& id) {
  // The reply is applied even after the user left; the screen goes after it.
  auto screen = self<MyOrderDetailVC>();
  OrderInfoManager::shareInstance().getOrderInfoWithOrderId(
      id, std::nullopt,
      [screen](bool success, const std::optional<std::string>&,
               std::shared_ptr<OrderInfoModel> order) {
        if (!order && !success && screen->_outNetView) screen->_outNetView->setHidden(false);
        screen->model = order;
        screen->initSubViews();
        screen->layoutSubViews();
      });
}

void MyOrderDetailVC::initSubViews() {
  const OrderInfoModel empty;
  blocks_.rebuild(*scrollView_, model ? *model : empty);
  std::weak_ptr<MyOrderDetailVC> weak = self<MyOrderDetailVC>();
  blocks_.cancel->cancelActionBlock = [weak] {
    if (auto screen = weak.lock()) screen->showCancelConfirmation();
  };
}

void MyOrderDetailVC::layoutSubViews() {
  if (_outNetView && _outNetView->canShow()) _outNetView->show();
  const OrderInfoModel empty;
  blocks_.layout(*scrollView_, model ? *model : empty);
}

void MyOrderDetailVC::showCancelConfirmation() {
  if (cancelling_) return;
  ui::AlertView::make("取消订单", "确定取消订单吗",
                      std::static_pointer_cast<ui::AlertViewDelegate>(self<MyOrderDetailVC>()),
                      std::string("先不取消"), {"确定 "})
      ->show();
}

void MyOrderDetailVC::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  if (buttonIndex == 1) cancelConfirmed();
}

void MyOrderDetailVC::cancelConfirmed() {
  if (cancelling_ || !model) return;
  cancelling_ = true;
  std::weak_ptr<MyOrderDetailVC> weak = self<MyOrderDetailVC>();
  OrderInfoManager::shareInstance().cancelOrder(
      std::to_string(model->orderId), [weak](bool success, const std::optional<std::string>& msg) {
        auto screen = weak.lock();
        if (!screen) return;
        screen->cancelling_ = false;
        if (!success) {
          screen->showFailMessage(msg);
          return;
        }
        WaitDialog::sharedWaitDialog().showFinishDialogWithMsg("取消成功");
        screen->getOrderInfo(screen->orderId);
      });
}

void MyOrderDetailVC::netWorkChange(const sys::Notification& notification) {
  const auto* status = std::any_cast<std::string>(&notification.object);
  if (status && *status == "fail") return;
  getOrderInfo(orderId);
  if (_outNetView) _outNetView->setHidden(true);
}

void MyOrderDetailVC::initRightBtn() {
  payButton_ = std::make_shared<ui::Button>(ui::Rect{0, 0, 50, 28});
  payButton_->setBackgroundColor(SettlementLooks::hex("#804355"));
  payButton_->layer().cornerRadius = 5;
  payButton_->layer().setMasksToBounds(true);
  payButton_->setTitle("去支付");
  payButton_->setTitleColor(ui::Color::whiteColor());
  payButton_->titleLabel()->setFont(ui::Font::systemFont(12));
  payButton_->addTarget(self<MyOrderDetailVC>(), &MyOrderDetailVC::btnClick,
                        ui::kControlEventTouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(payButton_));
}

void MyOrderDetailVC::btnClick() { getOrderInfo(orderId); }

}  // namespace mirevo
