/*
 * Rules for binding a phone number to the account. bindProblem returns the first message that
 * blocks binding, or none; bindParams builds the request body; boundRecord returns a copy of an
 * account record signed in under the phone.
 */
#include "Classes/Login/QzLoginRules.h"

#include "Classes/Login/LoginView/LoginRules.h"
#include "Common/codec/Utf8.h"

namespace mirevo::bind_rules {

std::optional<std::string> bindProblem(const std::string& phone, const std::string& code,
                                       const std::optional<std::string>& ticketPin, const std::string& accountPin) {
  // Checks run in order and the first failure wins. An empty code returns kIncomplete even when
  // the phone number is also malformed.
  if (phone.empty() || code.empty()) return kIncomplete;
  if (!login_rules::isPhoneNumber(phone)) return "您的手机号不合规范";
  // Length is counted in UTF-16 units, so "123456" passes and a 5-digit code fails.
  if (codec::utf16Units(code).size() != 6) return "您的验证码长度不对";
  if (!ticketPin || ticketPin->empty() || accountPin.empty()) return login_rules::kSignInFailed;
  return std::nullopt;
}

Json bindParams(const std::string& phone, const std::string& ticketPin, const std::string& code) {
  Json params = Json::object();
  params["mobile"] = phone;
  params["qzPin"] = ticketPin;
  params["signKey"] = code;
  return params;
}

// The record comes in by value, so the caller's record is left unchanged.
AccountManager::Record boundRecord(AccountManager::Record record, const std::string& phone) {
  record["userName"] = phone;
  record["tel"] = phone;
  record["login"] = "1";
  return record;
}

}  // namespace mirevo::bind_rules
