#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sys/Json.h"
#include "platform/sys/Settings.h"

namespace mirevo {

namespace ui {
class NavigationController;
class ViewController;
}

// The payment service's web address; the cashier page lies below it.
extern const sys::Setting kWebCashierUrl;

// The web cashier page for a signed payment: the service address,
// "/fenlo/web/pay?", then each field of the signed result in its order as
// "key=value", keys as they are and values percent-escaped (a value that is
// no text as its text form), joined by "&".
std::string webCashierAddress(const Json& signedResult);

// Pushes the web cashier "收银台" for a signed payment onto `stack`, its
// tab bar hidden; the page checks its links and hands the payment result
// back through its script bridge.
void pushWebCashier(const std::shared_ptr<ui::NavigationController>& stack, const Json& signedResult);

// A screen's "去支付": asks the flower shop's pay sign for an order and,
// signed, pushes the cashier onto the screen's stack; a refusal shows the
// failure dialog with the reply's message. Taps are ignored while a sign
// runs, and only the newest sign's reply is acted on. The screen calls
// `screenLeft` when it leaves the view: the gateway client drops an earlier
// identical request without any report, so a sign that another screen
// repeated would otherwise hold the guard for good.
class CashierPayment {
 public:
  bool isPaying() const { return state_->paying; }
  // The screen must own this object, so that a reply after the screen has
  // gone finds nothing to do.
  void pay(const Json& order, const std::weak_ptr<ui::ViewController>& host);
  void screenLeft() { state_->paying = false; }

 private:
  struct State {
    bool paying = false;
    uint64_t number = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace mirevo
