/*
 * Reads the legacy gateway's login, WeChat and registration replies into plain structs, and builds
 * the retry schedules and the login cookie. Each reader leaves its defaults in place when a key is
 * absent or has the wrong type, and none of these functions keeps state or touches the network.
 */
#include "Classes/Login/LegacyLoginRules.h"

#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/URICode.h"
#include "loginlib/VQLoginBase64.h"
#include "platform/sys/HttpClient.h"

namespace mirevo::legacy_login {
namespace {

// A null value becomes empty text instead of being passed to textOfValue.
std::string textAt(const Json& dictionary, const char* key) {
  const Json& value = valueForKey(dictionary, key);
  return value.is_null() ? std::string() : textOfValue(value);
}

}  // namespace

Json loginRetrySchedule() { return Json::array({"5", "10", "15"}); }

Json connectionRetrySchedule(bool autoLogin) {
  // A start-up login retries on all four entries; a typed login gets only the "1" entry.
  return autoLogin ? Json::array({"1", "5", "10", "15"}) : Json::array({"1"});
}

bool isConnectionFailure(const std::optional<sys::Error>& error) {
  // An error from any other domain, or no error at all, counts as a reply from the server.
  return error && error->domain == sys::kHttpErrorDomain;
}

std::string captchaMessageOfSubcode(const std::string& subcode) {
  if (subcode == "1" || subcode == "3") return "验证码过期，请重新输入";
  if (subcode == "2") return "验证码有误，请重新输入";
  if (subcode == "4") return "验证码次数达到上限";
  if (subcode == "6") return "验证码无效";
  return "";
}

LoginReply readLoginReply(const Json& reply) {
  LoginReply read;
  if (!reply.is_object()) return read;
  // cat is set only when the key exists, so a present but null cat gives an empty string rather
  // than none.
  if (reply.contains("cat")) read.cat = textAt(reply, "cat");
  const Json& logInfo = valueForKey(reply, "logInfo");
  // Returning here leaves hasLogInfo false, so failure, pin and captcha stay unread even when the
  // reply carries them.
  if (!logInfo.is_array() || logInfo.empty()) return read;
  read.hasLogInfo = true;
  const Json& entry = logInfo.front();
  read.failure = textAt(entry, "failure");
  read.successHasContent = commonUtilityTable.hasContent(valueForKey(entry, "success"));
  read.pin = textAt(reply, "pin");
  if (const Json& secComp = valueForKey(reply, "sec_comp");
      secComp.is_array() && !secComp.empty() && secComp.back().is_object()) {
    read.captcha = secComp.back();
  }
  if (const Json& subcode = valueForKey(reply, "subcode"); !subcode.is_null()) {
    read.hasSubcode = true;
    const std::string msg = textAt(reply, "msg");
    // The reply's own msg wins; for example, subcode "2" with an empty msg gives 验证码有误，请重新输入, and
    // subcode "5" gives empty text.
    read.captchaMessage = msg.empty() ? captchaMessageOfSubcode(textOfValue(subcode)) : msg;
  }
  return read;
}

WeChatOutcome readWeChatReply(const Json* reply) {
  WeChatOutcome outcome;
  if (!reply || !reply->is_object()) return outcome;
  const Json& code = valueForKey(*reply, "weixinLoginErrorCode");
  if (code.is_null()) return outcome;
  const long long value = integerOfValue(code);
  // Both 0 and -100004 finish the login, but only when thirdLoginInfo is an object; otherwise the
  // outcome stays Failed.
  if (value == 0 || value == -100004) {
    if (const Json& info = valueForKey(*reply, "thirdLoginInfo"); info.is_object()) {
      outcome.kind = WeChatOutcome::Kind::Finished;
      outcome.thirdLoginInfo = info;
    }
  } else if (value == -100001) {
    const Json& token = valueForKey(*reply, "genToken");
    const std::string url = textAt(token, "url");
    const std::string tokenKey = textAt(token, "tokenKey");
    // Both parts must be non-empty, or the outcome stays Failed.
    if (!url.empty() && !tokenKey.empty()) {
      outcome.kind = WeChatOutcome::Kind::Registered;
      // The key is the server's text: escaped, it cannot add fields to the page's address.
      outcome.registerUrl =
          url + "?tokenKey=" + URICode::escapeURIComponent(tokenKey) + "&action=weixin";
    }
  }
  return outcome;
}

RegisterReply readRegisterReply(const Json& reply) {
  RegisterReply read;
  const Json& regInfo = valueForKey(reply, "regInfo");
  if (!regInfo.is_array() || regInfo.empty()) return read;
  const Json& entry = regInfo.front();
  // As with a login, an entry without a failure is a registration that held.
  read.success = textAt(entry, "failure").empty();
  read.info = textAt(entry, "info");
  read.pin = textAt(reply, "pin");
  return read;
}

bool mobileRegistrationHeld(const Json& reply) {
  // A reply that is not a dictionary never counts as held, whatever it contains.
  return reply.is_object() && integerOfValue(valueForKey(reply, "code")) == 0;
}

std::string loginCookieString(const std::optional<std::string>& storedCookie,
                              const std::string& pin, const VQLoginBytes& a2) {
  const bool noCookie = !storedCookie || storedCookie->empty();
  // Only when both are absent; a stored cookie without a ticket still gets the pin and wskey parts
  // appended.
  if (noCookie && a2.empty()) return "";
  return storedCookie.value_or("") + ";pin=" + URICode::escapeURIComponent(pin) +
         ";wskey=" + VQLoginBase64::base64StringFromData(a2, kVQLoginBase64TokenFlags);
}

std::optional<std::string> responseCookieOf(const Json& reply) {
  const Json& header = valueForKey(reply, "MirevoResponseHeader");
  if (!header.is_object()) return std::nullopt;
  const Json& cookie = valueForKey(header, "Set-Cookie");
  // An empty or non-text Set-Cookie counts as none, so callers never store an empty cookie.
  if (!cookie.is_string() || cookie.get<std::string>().empty()) return std::nullopt;
  return cookie.get<std::string>();
}

}  // namespace mirevo::legacy_login
