/*
 * Drives the store order detail. viewDidLoad builds the scroll view, the cancel flow and the
 * hidden offline view, then starts the first fetch. Each fetch reply goes to showOrderReply.
 * initSubViews and layoutSubViews rebuild and place the block stack from model, falling back to an
 * empty order while none has arrived. A successful cancel leads back to getOrderInfo with orderId.
 */
#include "Classes/Order/MyOrderDetailVC.h"

#include "Classes/App/AppDelegate.h"
#include "Classes/Order/OrderDetailPage.h"
#include "Classes/Order/OrderInfoManager.h"
#include "Common/WaitDialog.h"
#include "platform/ui/BarButtonItem.h"

namespace mirevo {

MyOrderDetailVC::MyOrderDetailVC() { setTitle("订单详情"); }

void MyOrderDetailVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  scrollView_ = addOrderDetailScrollView(*view());
  std::weak_ptr<MyOrderDetailVC> weak = self<MyOrderDetailVC>();
  // The flow holds the screen weakly and its callback re-fetches only while the screen is alive,
  // so a cancel finishing after the screen is gone does nothing here.
  cancelFlow_ = std::make_shared<OrderCancelFlow>(weak, [weak] {
    if (auto screen = weak.lock()) screen->getOrderInfo(screen->orderId);
  });
  // orderId must be set before the view loads, since the first fetch uses it here.
  getOrderInfo(orderId);
  _outNetView = OutNetBgView::addHiddenTo(*view(), 64, 64);
}

void MyOrderDetailVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The observer is held in netObserver_, which viewWillDisappear clears, so network changes reach
  // the screen only while it is shown.
  netObserver_ = sys::observeWhileAlive(weakSelf<MyOrderDetailVC>(), kNetStatusChangeNotification,
                                        [](MyOrderDetailVC& screen, const auto& n) { screen.netWorkChange(n); });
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
      [screen](bool success, const std::optional<std::string>&, std::shared_ptr<OrderInfoModel> order) {
        showOrderReply(*screen, success, std::move(order));
      });
}

void MyOrderDetailVC::initSubViews() {
  const OrderInfoModel empty;
  // Before any reply model is null, so the blocks are built from a default order instead of
  // dereferencing it.
  blocks_.rebuild(*scrollView_, model ? *model : empty);
  std::weak_ptr<MyOrderDetailVC> weak = self<MyOrderDetailVC>();
  // The block holds the screen weakly and does nothing until an order has loaded; it cancels the
  // loaded order's id, not orderId.
  blocks_.cancel->cancelActionBlock = [weak] {
    if (auto screen = weak.lock(); screen && screen->model) screen->cancelFlow_->confirm(screen->model->orderId);
  };
}

void MyOrderDetailVC::layoutSubViews() {
  if (_outNetView && _outNetView->canShow()) _outNetView->show();
  const OrderInfoModel empty;
  blocks_.layout(*scrollView_, model ? *model : empty);
}

void MyOrderDetailVC::netWorkChange(const sys::Notification& notification) {
  refetchOrderWhenNetworkIsBack(*this, notification, orderId);
}

void MyOrderDetailVC::initRightBtn() {
  payButton_ = makeOrderPayButton();
  payButton_->addTarget(self<MyOrderDetailVC>(), &MyOrderDetailVC::btnClick,
                        ui::kControlEventTouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(payButton_));
}

// The pay button only re-fetches the order; it starts no payment.
void MyOrderDetailVC::btnClick() { getOrderInfo(orderId); }

}  // namespace mirevo
