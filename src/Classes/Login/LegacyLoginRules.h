#pragma once

#include <optional>
#include <string>

#include "loginlib/VQLoginByteBuffer.h"
#include "platform/sys/Error.h"
#include "platform/sys/Json.h"

namespace mirevo::legacy_login {

// The gateway's password login ("login") retries on this schedule…
Json loginRetrySchedule();
// …and after a failure of the connection itself on this one: a second at
// once when the user typed the password (after telling them), and the whole
// "1", "5", "10", "15" for a login made at start-up.
Json connectionRetrySchedule(bool autoLogin);
// Whether a request failed in the HTTP client rather than at the server.
bool isConnectionFailure(const std::optional<sys::Error>& error);

// A reply of "login" as the session reads it.
struct LoginReply {
  std::optional<std::string> cat;  // the reply's "cat", when it has one
  // Without a non-empty "logInfo" list the reply changes nothing more.
  bool hasLogInfo = false;
  // "logInfo"[0]."failure"; empty for a login that held.
  std::string failure;
  // "logInfo"[0]."success" has content.
  bool successHasContent = false;
  std::string pin;
  // The last entry of "sec_comp" when it is an object: the captcha asked for.
  std::optional<Json> captcha;
  bool hasSubcode = false;
  // The captcha message of the "subcode" (the reply's "msg" in its place
  // when it has one); empty for other sub-codes.
  std::string captchaMessage;
};
LoginReply readLoginReply(const Json& reply);
// "1" and "3" expired, "2" wrong, "4" too many, "6" invalid; else empty.
std::string captchaMessageOfSubcode(const std::string& subcode);

// What a "thirdLogin" reply for a WeChat code leads to.
struct WeChatOutcome {
  enum class Kind { Finished, Registered, Failed };
  Kind kind = Kind::Failed;
  Json thirdLoginInfo;      // for Finished
  std::string registerUrl;  // for Registered: the page that makes an account
};
WeChatOutcome readWeChatReply(const Json* reply);

// A registration's "regInfo"[0]: whether it held (no "failure"), its
// "info", and the reply's "pin".
struct RegisterReply {
  bool success = false;
  std::string info;
  std::string pin;
};
RegisterReply readRegisterReply(const Json& reply);
// "regMobileNum" held: a "code" of 0 (none counts as 0).
bool mobileRegistrationHeld(const Json& reply);

// The gateway login cookie: the stored response cookie, ";pin=" and the
// ticket's pin URI-escaped, ";wskey=" and the ticket in the login library's
// URL-safe unpadded Base64. Empty when there is neither a stored cookie nor
// a ticket, so that no caller takes ";pin=;wskey=" for a login.
std::string loginCookieString(const std::optional<std::string>& storedCookie,
                              const std::string& pin, const VQLoginBytes& a2);
// The "Set-Cookie" of a reply's "MirevoResponseHeader", when it is a
// non-empty text.
std::optional<std::string> responseCookieOf(const Json& reply);

}  // namespace mirevo::legacy_login
