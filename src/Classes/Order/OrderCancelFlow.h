#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"

namespace mirevo {

class BaseViewController;

// An order detail's cancel: the confirmation "确定取消订单吗", then
// "order/orderCancel"; a refusal shows its message on the screen, success
// shows "取消成功" and tells the screen. Taps are ignored while the
// request runs.
class OrderCancelFlow : public ui::AlertViewDelegate, public std::enable_shared_from_this<OrderCancelFlow> {
 public:
  OrderCancelFlow(std::weak_ptr<BaseViewController> host, std::function<void()> cancelled);

  // Asks to cancel order `orderId`.
  void confirm(int64_t orderId);
  bool isRunning() const { return running_; }
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  void send();

  std::weak_ptr<BaseViewController> host_;
  std::function<void()> cancelled_;
  int64_t orderId_ = 0;
  bool running_ = false;
};

// The detail's "去支付" for the navigation bar: 50 x 28, white on "#804355".
std::shared_ptr<ui::Button> makeOrderPayButton();

}  // namespace mirevo
