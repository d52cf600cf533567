#pragma once

#include <memory>

#include "Classes/App/WebViewController.h"
#include "platform/sys/Json.h"

namespace mirevo {

// The in-app page of the user agreement that a "gw/getRegister" reply
// names: titled "用户协议", watching its loads, at the reply's address.
// None when the request failed (no reply), was refused, or its result is
// no http(s) address with a host; the opener then says "网络故障".
std::shared_ptr<WebViewController> agreementPageForReply(const Json* reply);

}  // namespace mirevo
