#include "Classes/Takeaway/FoodsOrderDetailVC.h"

#include "Classes/App/AppDelegate.h"
#include "Classes/Order/OrderDetailPage.h"
#include "Classes/Order/OrderInfoManager.h"
#include "Common/PhoneNumber.h"
#include "platform/ui/Application.h"

namespace mirevo {

FoodsOrderDetailVC::FoodsOrderDetailVC() { setTitle("订单详情"); }

void FoodsOrderDetailVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  scrollView_ = addOrderDetailScrollView(*view());
  // setOrderId must be called before the view loads, because the request is sent here with the id
  // as it stands.
  getOrderInfo(orderId_);
  outNetView_ = OutNetBgView::addHiddenTo(*view(), 64, 64);
}

void FoodsOrderDetailVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Registered again on each appearance and dropped on disappearance, so refetches happen only
  // while the screen is shown.
  netObserver_ = sys::observeWhileAlive(weakSelf<FoodsOrderDetailVC>(), kNetStatusChangeNotification,
                                        [](FoodsOrderDetailVC& screen, const auto& n) { screen.netWorkChange(n); });
}

void FoodsOrderDetailVC::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  netObserver_ = {};
}

void FoodsOrderDetailVC::netWorkChange(const sys::Notification& notification) {
  refetchOrderWhenNetworkIsBack(*this, notification, orderId_);
}

void FoodsOrderDetailVC::getOrderInfo(const std::string& id) {
  OrderInfoManager::shareInstance().getOrderInfoWithOrderId(
      id, std::nullopt,
      [weak = weakSelf<FoodsOrderDetailVC>()](bool success, const std::optional<std::string>&,
                                              std::shared_ptr<OrderInfoModel> order) {
        // The weak capture lets the screen close before the reply arrives; a late reply is then
        // dropped.
        if (auto screen = weak.lock()) showOrderReply(*screen, success, std::move(order));
      });
}

void FoodsOrderDetailVC::initSubViews() {
  const OrderInfoModel empty;
  // With no model the blocks are built from an empty order rather than skipped.
  const OrderInfoModel& order = model ? *model : empty;
  blocks_.rebuild(*scrollView_, order);
  const std::string dialled = dialableCharacters(order.servicePhone);
  // The number is captured now but copied into dialled_ only when the bar is tapped, so the sheet
  // offers the number of the order last built.
  blocks_.cancel->cancelActionBlock = [weak = weakSelf<FoodsOrderDetailVC>(), dialled] {
    auto screen = weak.lock();
    if (!screen) return;
    screen->dialled_ = dialled;
    screen->showContactSheet();
  };
}

void FoodsOrderDetailVC::layoutSubViews() {
  if (outNetView_ && outNetView_->canShow()) outNetView_->show();
  const OrderInfoModel empty;
  blocks_.layout(*scrollView_, model ? *model : empty);
}

void FoodsOrderDetailVC::showContactSheet() {
  std::vector<std::string> numbers;
  // With no number the sheet offers only cancel.
  if (!dialled_.empty()) numbers.push_back(dialled_);
  auto sheet = std::make_shared<ui::ActionSheet>(
      kSheetTitle, std::static_pointer_cast<ui::ActionSheetDelegate>(self<FoodsOrderDetailVC>()), std::string("取消"),
      std::nullopt, numbers);
  sheet->showInView(view());
}

void FoodsOrderDetailVC::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  // Any button other than cancel leads to the confirm alert; the number is the sheet's only other
  // button.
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
  // Index 1 is "确定", the alert's one button besides cancel.
  if (buttonIndex == 1 && !dialled_.empty()) ui::Application::sharedApplication().openURL("tel://" + dialled_);
}

}  // namespace mirevo
