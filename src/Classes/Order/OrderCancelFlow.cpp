/*
 * Runs the cancel of an order detail. confirm shows an alert with this flow as its delegate, a tap
 * on the second button calls send, and send issues the cancel request through OrderInfoManager.
 * The reply clears running_ and, while the host screen lives, shows its failure message or the
 * success dialog followed by the cancelled callback. The file also builds the navigation-bar pay
 * button.
 */
#include "Classes/Order/OrderCancelFlow.h"

#include <string>

#include "Classes/App/BaseViewController.h"
#include "Classes/Order/OrderInfoManager.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/UIColorQZCategory.h"
#include "Common/WaitDialog.h"

namespace mirevo {

OrderCancelFlow::OrderCancelFlow(std::weak_ptr<BaseViewController> host, std::function<void()> cancelled)
    : host_(std::move(host)), cancelled_(std::move(cancelled)) {}

void OrderCancelFlow::confirm(int64_t orderId) {
  // While a request runs, confirm shows no alert.
  if (running_) return;
  orderId_ = orderId;
  // Button 0 is "先不取消" and button 1 is "确定 ", which clickedButtonAtIndex treats as the
  // confirmation.
  ui::AlertView::make("取消订单", "确定取消订单吗", shared_from_this(), std::string("先不取消"), {"确定 "})->show();
}

void OrderCancelFlow::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  if (buttonIndex == 1) send();
}

void OrderCancelFlow::send() {
  // Stops a second confirmation tap that lands before the reply from sending again.
  if (running_) return;
  running_ = true;
  std::weak_ptr<OrderCancelFlow> weak = weak_from_this();
  OrderInfoManager::shareInstance().cancelOrder(
      std::to_string(orderId_), [weak](bool success, const std::optional<std::string>& msg) {
        auto flow = weak.lock();
        if (!flow) return;
        // running_ is cleared before the host check, so a flow whose screen has gone can run
        // again.
        flow->running_ = false;
        auto host = flow->host_.lock();
        if (!host) return;
        if (!success) {
          host->showFailMessage(msg);
          return;
        }
        WaitDialog::sharedWaitDialog().showFinishDialogWithMsg("取消成功");
        // cancelled_ may be empty; the detail screen passes one that re-fetches the order.
        if (flow->cancelled_) flow->cancelled_();
      });
}

// Same look as the row's pay button in MyOrderCell.
std::shared_ptr<ui::Button> makeOrderPayButton() {
  auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, 50, 28});
  button->setBackgroundColor(hexColor("#804355"));
  button->layer().cornerRadius = 5;
  button->layer().setMasksToBounds(true);
  button->setTitle("去支付");
  button->setTitleColor(ui::Color::whiteColor());
  button->titleLabel()->setFont(ui::Font::systemFont(12));
  return button;
}

}  // namespace mirevo
