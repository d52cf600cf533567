/*
 * Drives the flower order detail screen. viewDidLoad builds the scroll view, cancel flow, pay
 * button and blocks, then fetches the order, whose reply goes to showOrderReply together with this
 * screen. layoutSubViews stacks the blocks from model and sets the pay button's visibility, and
 * initSubViews rebuilds the blocks and the cancel bar's visibility. The network observer exists
 * only between viewWillAppear and viewWillDisappear, and a network change hands orderId_ to the
 * refetch helper.
 */
#include "Classes/Flower/FlowerOrderDetailVC.h"

#include <cmath>
#include <vector>

#include "Classes/App/AppDelegate.h"
#include "Classes/Flower/WebCashier.h"
#include "Classes/Order/OrderDetailPage.h"
#include "Classes/Order/OrderInfoManager.h"
#include "Classes/Order/OrderListRules.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "platform/ui/BarButtonItem.h"

namespace mirevo {

FlowerOrderDetailVC::FlowerOrderDetailVC() { setTitle("订单详情"); }

void FlowerOrderDetailVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  scrollView_ = addOrderDetailScrollView(*view());
  std::weak_ptr<FlowerOrderDetailVC> weak = self<FlowerOrderDetailVC>();
  // Once the cancel flow finishes, it refetches the order by orderId_; the weak capture keeps the
  // flow from holding the screen.
  cancelFlow_ = std::make_shared<OrderCancelFlow>(weak, [weak] {
    if (auto screen = weak.lock()) screen->getOrderInfo(screen->orderId_);
  });
  // The order of these calls matters: layoutSubViews sets the block frames and the pay button's
  // visibility, so the button and the blocks must exist first.
  initPayButton();
  initSubViews();
  layoutSubViews();
  getOrderInfo(orderId_);
  // It is added after the blocks, so it sits above them when shown.
  outNetView_ = OutNetBgView::addHiddenTo(*view(), 64, 64);
}

void FlowerOrderDetailVC::initPayButton() {
  payButton_ = makeOrderPayButton();
  payButton_->addTarget(self<FlowerOrderDetailVC>(), &FlowerOrderDetailVC::btnClick, ui::kControlEventTouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(payButton_));
}

void FlowerOrderDetailVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Replacing the observer on each appearance keeps a single subscription, and the weak self means
  // a late notification finds no screen.
  netObserver_ = sys::observeWhileAlive(weakSelf<FlowerOrderDetailVC>(), kNetStatusChangeNotification,
                                        [](FlowerOrderDetailVC& screen, const auto& n) { screen.netWorkChange(n); });
}

void FlowerOrderDetailVC::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Dropping the observer stops network refetches while the screen is hidden.
  netObserver_ = {};
  paying_.screenLeft();
}

void FlowerOrderDetailVC::getOrderInfo(const std::string& id) {
  std::weak_ptr<FlowerOrderDetailVC> weak = self<FlowerOrderDetailVC>();
  OrderInfoManager::shareInstance().getOrderInfoWithOrderId(
      id, std::nullopt,
      [weak](bool success, const std::optional<std::string>&, std::shared_ptr<OrderInfoModel> order) {
        if (auto screen = weak.lock()) showOrderReply(*screen, success, std::move(order));
      });
}

void FlowerOrderDetailVC::initSubViews() {
  // The subviews are copied first because each removeFromSuperview changes the list being walked.
  for (const auto& subview : std::vector(scrollView_->subviews())) subview->removeFromSuperview();
  scheduleView_ = std::make_shared<OrderScheduleView>();
  addressView_ = std::make_shared<OrderDetailAddressView>();
  wareView_ = std::make_shared<OrderDetailWareView>();
  otherInfoView_ = std::make_shared<OrderFlowerOtherInfoView>();
  priceView_ = std::make_shared<OrderDetailPriceView>();
  infoView_ = std::make_shared<OrderDetailInfoView>();
  cancelView_ = std::make_shared<OrderCancelView>();
  for (const std::shared_ptr<ui::View>& block : std::initializer_list<std::shared_ptr<ui::View>>{
           scheduleView_, addressView_, wareView_, otherInfoView_, priceView_, infoView_, cancelView_}) {
    scrollView_->addSubview(block);
  }
  std::weak_ptr<FlowerOrderDetailVC> weak = self<FlowerOrderDetailVC>();
  cancelView_->cancelActionBlock = [weak] {
    // The order id is read from model at tap time, so a refetched order cancels its current id;
    // with no model the tap does nothing.
    if (auto screen = weak.lock(); screen && screen->model) screen->cancelFlow_->confirm(screen->model->orderId);
  };
  // The cancel bar starts hidden when there is no model or when cancelSwitch is off.
  cancelView_->setHidden(!(model && model->cancelSwitch));
}

void FlowerOrderDetailVC::layoutSubViews() {
  const double w = screenWidth();
  const OrderInfoModel empty;
  // With no model yet, the blocks are filled from a default OrderInfoModel, so layout still runs.
  const OrderInfoModel& order = model ? *model : empty;
  scheduleView_->setFrame({0, 0, w, OrderScheduleView::kHeight});
  scheduleView_->setViewWithModel(order);
  addressView_->setViewWithModel(order);
  // Each block starts kGap below the one above; with a schedule height of 100, the address block
  // starts at 110. The address and goods blocks get their data before their frames because their
  // heights come from that data.
  addressView_->setFrame({0, scheduleView_->bottom() + kGap, w, static_cast<double>(addressView_->getViewHeight())});
  wareView_->setViewWithWareList(order.wareList);
  wareView_->setFrame({0, addressView_->bottom() + kGap, w, static_cast<double>(wareView_->getTableHeight())});
  wareView_->updateTable();
  otherInfoView_->setFrame({0, wareView_->bottom() + kGap, w, OrderFlowerOtherInfoView::kHeight});
  otherInfoView_->setViewWithModel(order);
  priceView_->setFrame({0, otherInfoView_->bottom() + kGap, w, OrderDetailPriceView::kHeight});
  priceView_->setViewWithModel(order);
  infoView_->setFrame({0, priceView_->bottom() + kGap, w, OrderDetailInfoView::kHeight});
  infoView_->setViewWithModel(order);
  cancelView_->setFrame({0, infoView_->bottom() + kGap, w, OrderCancelView::heightForWidth(w)});
  // The content ends kGap below the cancel bar, even when that bar is hidden.
  scrollView_->setContentSize({w, cancelView_->bottom() + kGap});
  // The pay button shows only for a loaded order whose isPayable answers true.
  payButton_->setHidden(!(model && model->isPayable()));
}

void FlowerOrderDetailVC::btnClick() {
  // Taps before the order arrives are ignored.
  if (!model) return;
  // An order without goods lines pays with its store and number alone.
  paying_.pay(OrderListRules::payDictionary(*model), weakSelf<FlowerOrderDetailVC>());
}

void FlowerOrderDetailVC::netWorkChange(const sys::Notification& notification) {
  refetchOrderWhenNetworkIsBack(*this, notification, orderId_);
}

}  // namespace mirevo
