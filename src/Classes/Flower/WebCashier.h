#pragma once

#include <string>

#include "platform/sys/Json.h"
#include "platform/sys/Settings.h"

namespace mirevo {

// The payment service's web address; the cashier page lies below it.
extern const sys::Setting kWebCashierUrl;

// The web cashier page for a signed payment: the service address,
// "/fenlo/web/pay?", then each field of the signed result in its order as
// "key=value", keys as they are and values percent-escaped (a value that is
// no text as its text form), joined by "&".
std::string webCashierAddress(const Json& signedResult);

}  // namespace mirevo
