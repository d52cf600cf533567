#include "Classes/Takeaway/FoodsOrderDetailVC.h"

#include <cmath>

#include "Classes/App/AppDelegate.h"
#include "Classes/Order/OrderInfoManager.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/PhoneNumber.h"
#include "platform/ui/Application.h"

namespace mirevo {

FoodsOrderDetailVC::FoodsOrderDetailVC() { setTitle("订单详情"); }

void FoodsOrderDetailVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, SettlementLooks::screenWidth(), view()->height()});
  scrollView_->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
  view()->addSubview(scrollView_);
  getOrderInfo(orderId_);
  outNetView_ = std::make_shared<OutNetBgView>(
      ui::Rect{0, 0, SettlementLooks::screenWidth(), SettlementLooks::screenHeight() - 64});
  outNetView_->setHidden(true);
  view()->addSubview(outNetView_);
}

void FoodsOrderDetailVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  auto& center = sys::NotificationCenter::defaultCenter();
  netObserver_ = sys::ScopedObserver(
      center, center.addObserver(kNetStatusChangeNotification, [weak = weakSelf<FoodsOrderDetailVC>()](const auto& n) {
        if (auto screen = weak.lock()) screen->netWorkChange(n);
      }));
}

void FoodsOrderDetailVC::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  netObserver_ = {};
}

void FoodsOrderDetailVC::netWorkChange(const sys::Notification& notification) {
  const auto* status = std::any_cast<std::string>(&notification.object);
  if (status && *status == "fail") return;
  getOrderInfo(orderId_);
  if (outNetView_) outNetView_->setHidden(true);
}

void FoodsOrderDetailVC::getOrderInfo(const std::string& id) {
  OrderInfoManager::shareInstance().getOrderInfoWithOrderId(
      id, std::nullopt,
      [weak = weakSelf<FoodsOrderDetailVC>()](bool success, const std::optional<std::string>&,
                                              std::shared_ptr<OrderInfoModel> order) {
        auto screen = weak.lock();
        if (!screen) return;
        if (!order && !success && screen->outNetView_) screen->outNetView_->setHidden(false);
        screen->model = order;
        screen->initSubViews();
        screen->layoutSubViews();
      });
}

void FoodsOrderDetailVC::initSubViews() {
  for (const auto& subview : std::vector(scrollView_->subviews())) subview->removeFromSuperview();
  const OrderInfoModel empty;
  const OrderInfoModel& order = model ? *model : empty;
  stateView_ = std::make_shared<OrderStatePathView>(ui::Rect{}, order.curTrack);
  addressView_ = std::make_shared<OrderDetailAddressView>();
  wareView_ = std::make_shared<FoodsOrderWareTableView>();
  priceView_ = std::make_shared<FoodsOrderPriceView>();
  infoView_ = std::make_shared<OrderDetailInfoView>();
  remarkView_ = std::make_shared<OrderRemarkView>();
  cancelView_ = std::make_shared<OrderCancelView>();
  for (const std::shared_ptr<ui::View>& block : std::initializer_list<std::shared_ptr<ui::View>>{
           stateView_, addressView_, wareView_, priceView_, infoView_, remarkView_, cancelView_}) {
    scrollView_->addSubview(block);
  }
  const std::string dialled = dialableCharacters(order.servicePhone);
  cancelView_->cancelActionBlock = [weak = weakSelf<FoodsOrderDetailVC>(), dialled] {
    auto screen = weak.lock();
    if (!screen) return;
    screen->dialled_ = dialled;
    screen->showContactSheet();
  };
  cancelView_->setHidden(!order.cancelSwitch);
}

void FoodsOrderDetailVC::layoutSubViews() {
  if (outNetView_ && outNetView_->canShow()) outNetView_->show();
  const double w = SettlementLooks::screenWidth();
  const OrderInfoModel empty;
  const OrderInfoModel& order = model ? *model : empty;
  stateView_->setViewWithModel(order);
  stateView_->setFrame({0, 0, w, OrderStatePathView::kHeight});
  addressView_->setViewWithModel(order);
  addressView_->setFrame({0, stateView_->bottom() + kGap, w, static_cast<double>(addressView_->getViewHeight())});
  wareView_->setViewWithWareList(order.wareList);
  wareView_->setFrame({0, addressView_->bottom() + kGap, w, static_cast<double>(wareView_->getTableHeight())});
  wareView_->updateTable();
  priceView_->setViewWithModel(order);
  priceView_->setFrame({0, wareView_->bottom() + kGap, w, FoodsOrderPriceView::kHeight});
  infoView_->setViewWithModel(order);
  infoView_->setFrame({0, priceView_->bottom() + kGap, w, OrderDetailInfoView::kHeight});
  remarkView_->setViewWithModel(order);
  remarkView_->setFrame({0, infoView_->bottom() + kGap, w, std::floor(remarkView_->getViewHeight())});
  cancelView_->setFrame({0, remarkView_->bottom() + kGap, w, OrderCancelView::heightForWidth(w)});
  scrollView_->setContentSize({w, cancelView_->bottom() + kGap});
}

void FoodsOrderDetailVC::showContactSheet() {
  std::vector<std::string> numbers;
  if (!dialled_.empty()) numbers.push_back(dialled_);
  auto sheet = std::make_shared<ui::ActionSheet>(
      kSheetTitle, std::static_pointer_cast<ui::ActionSheetDelegate>(self<FoodsOrderDetailVC>()), std::string("取消"),
      std::nullopt, numbers);
  sheet->showInView(view());
}

void FoodsOrderDetailVC::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (buttonIndex == sheet.cancelButtonIndex() || dialled_.empty()) return;
  openMobile();
}

void FoodsOrderDetailVC::openMobile() {
  if (dialled_.empty()) return;
  ui::AlertView::make(kCallTitle, dialled_, std::static_pointer_cast<ui::AlertViewDelegate>(self<FoodsOrderDetailVC>()),
                      std::string("取消"), {"确定"})
      ->show();
}

void FoodsOrderDetailVC::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  if (buttonIndex == 1 && !dialled_.empty()) ui::Application::sharedApplication().openURL("tel://" + dialled_);
}

}  // namespace mirevo
