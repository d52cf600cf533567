#pragma once

#include <string>

#include "platform/sys/Json.h"

namespace mirevo::testing {

class SamplePeers;

// The sign-in operations of the product gateway over the sample world's
// accounts ("accounts"; the codes sent are kept under "smsLogins"):
//   "gw/getSMSToken"      a new token
//   "login/getMobileSign" {"mobile"} with the token as a field beside the
//                         body: sends the sample code to a phone number;
//                         a GET (the bind-phone overlay's) needs no token
//   "login/bindMobilePin" GET {"mobile", "qzPin" (a ticket pin the login
//                         server issued), "signKey" (the code sent to that
//                         number)}: binds the number to that maker account
//   "login/login"         {"mobile", "deviceId", "signKey" (the code),
//                         "platCode" "ios", "platVersion" "1.0",
//                         "deviceToken"}: the account's pin, a new account
//                         for a number not seen before
//   "login/autoBind"      {"pin" (a ticket pin the login server issued),
//                         the same device fields}: the pin of the
//                         application account bound to it; code "1"
//                         "绑定失败" for a pin it never issued
//   "gw/getRegister"      the agreement page's address on the page host
// A request that breaks these rules is answered code "1" with what was
// wrong. The login server gets the sample maker account, its password kept
// as the lower-case MD5 digits the client sends.
void installLoginService(SamplePeers& peers);

namespace sample {
// The pin of the application account bound to a maker account's pin in the
// world's data, made as the sign-in makes it when none is.
std::string accountPinOfMaker(Json& data, const std::string& makerPin);

// The user agreement's path on the page host.
inline constexpr const char* kAgreementPath = "/page/agreement.html";
}  // namespace sample

}  // namespace mirevo::testing
