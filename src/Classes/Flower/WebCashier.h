#pragma once

#include <memory>
#include <string>

#include "platform/sys/Json.h"
#include "platform/sys/Settings.h"

namespace mirevo {

namespace ui {
class NavigationController;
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

}  // namespace mirevo
