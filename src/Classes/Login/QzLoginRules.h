#pragma once

#include <optional>
#include <string>

#include "Classes/Login/AccountManager.h"
#include "platform/sys/Json.h"

namespace mirevo {

// The rules of the bind-phone overlay, apart from its views: the checks
// before binding with their messages, the request's fields and the account
// record a binding leaves. Lengths count UTF-16 units. The code request's
// checks and the reply readers are the login overlay's (`login_rules`).
namespace bind_rules {

inline constexpr const char* kIncomplete = "没有填完整";

// What keeps a binding from going out, checked in this order: either field
// empty, a number that is not "1[0-9]{10}", a code not 6 long, then no
// ticket of the login library or no signed-in account to bind to ("登录失败"
// for both: a binding over a logged-out record would store a logged-in
// account without a pin).
std::optional<std::string> bindProblem(const std::string& phone, const std::string& code,
                                       const std::optional<std::string>& ticketPin, const std::string& accountPin);

// The binding's parameters, in the order the gateway reads them.
Json bindParams(const std::string& phone, const std::string& ticketPin, const std::string& code);

// The account record after a binding of `phone`: "userName" and "tel" the
// number as sent, "login" "1"; the pins and "isQzLogin" stay.
AccountManager::Record boundRecord(AccountManager::Record record, const std::string& phone);

}  // namespace bind_rules
}  // namespace mirevo
