#include "Classes/Order/MyOrderDetailVC.h"

#include <cmath>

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
  std::weak_ptr<MyOrderDetailVC> weak = self<MyOrderDetailVC>();
  cancelFlow_ = std::make_shared<OrderCancelFlow>(weak, [weak] {
    if (auto screen = weak.lock()) screen->getOrderInfo(screen->orderId);
  });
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
  for (const auto& subview : std::vector(scrollView_->subviews())) subview->removeFromSuperview();
  const OrderInfoModel empty;
  const OrderInfoModel& order = model ? *model : empty;
  stateView_ = std::make_shared<OrderStatePathView>(ui::Rect{}, order.curTrack);
  addressView_ = std::make_shared<OrderDetailAddressView>();
  wareView_ = std::make_shared<OrderDetailWareView>();
  priceView_ = std::make_shared<OrderDetailPriceView>();
  infoView_ = std::make_shared<OrderDetailInfoView>();
  remarkView_ = std::make_shared<OrderRemarkView>();
  cancelView_ = std::make_shared<OrderCancelView>();
  for (const std::shared_ptr<ui::View>& block : std::initializer_list<std::shared_ptr<ui::View>>{
           stateView_, addressView_, wareView_, priceView_, infoView_, remarkView_, cancelView_}) {
    scrollView_->addSubview(block);
  }
  std::weak_ptr<MyOrderDetailVC> weak = self<MyOrderDetailVC>();
  cancelView_->cancelActionBlock = [weak] {
    if (auto screen = weak.lock(); screen && screen->model) screen->cancelFlow_->confirm(screen->model->orderId);
  };
  cancelView_->setHidden(!order.cancelSwitch);
}

void MyOrderDetailVC::layoutSubViews() {
  if (_outNetView && _outNetView->canShow()) _outNetView->show();
  const double w = SettlementLooks::screenWidth();
  const OrderInfoModel empty;
  const OrderInfoModel& order = model ? *model : empty;
  stateView_->setViewWithModel(order);
  stateView_->setFrame({0, 0, w, OrderStatePathView::kHeight});
  addressView_->setViewWithModel(order);
  addressView_->setFrame(
      {0, stateView_->bottom() + kGap, w, static_cast<double>(addressView_->getViewHeight())});
  wareView_->setViewWithWareList(order.wareList);
  wareView_->setFrame(
      {0, addressView_->bottom() + kGap, w, static_cast<double>(wareView_->getTableHeight())});
  wareView_->updateTable();
  priceView_->setFrame({0, wareView_->bottom() + kGap, w, OrderDetailPriceView::kHeight});
  priceView_->setViewWithModel(order);
  infoView_->setFrame({0, priceView_->bottom() + kGap, w, OrderDetailInfoView::kHeight});
  infoView_->setViewWithModel(order);
  remarkView_->setViewWithModel(order);
  remarkView_->setFrame(
      {0, infoView_->bottom() + kGap, w, std::floor(remarkView_->getViewHeight())});
  cancelView_->setFrame({0, remarkView_->bottom() + kGap, w, OrderCancelView::heightForWidth(w)});
  scrollView_->setContentSize({w, cancelView_->bottom() + kGap});
}

void MyOrderDetailVC::netWorkChange(const sys::Notification& notification) {
  const auto* status = std::any_cast<std::string>(&notification.object);
  if (status && *status == "fail") return;
  getOrderInfo(orderId);
  if (_outNetView) _outNetView->setHidden(true);
}

void MyOrderDetailVC::initRightBtn() {
  payButton_ = makeOrderPayButton();
  payButton_->addTarget(self<MyOrderDetailVC>(), &MyOrderDetailVC::btnClick,
                        ui::kControlEventTouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(payButton_));
}

void MyOrderDetailVC::btnClick() { getOrderInfo(orderId); }

}  // namespace mirevo
