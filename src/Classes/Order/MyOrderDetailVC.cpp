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
    if (auto screen = weak.lock()) screen->showCancelConfirmation();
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
