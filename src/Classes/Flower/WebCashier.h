#pragma once

#include <functional>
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

// Asks the flower shop's pay sign for `order` and, signed, pushes the
// cashier onto `host`'s stack; a refusal shows the failure dialog with the
// reply's message. `finished` runs once the reply is in, while `host` lives.
void signAndPushWebCashier(const Json& order, const std::weak_ptr<ui::ViewController>& host,
                           std::function<void()> finished);

}  // namespace mirevo
