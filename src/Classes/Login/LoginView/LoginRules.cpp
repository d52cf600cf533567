/*
 * Pure checks and reply readers for the login overlay. Each problem function returns the message
 * of the first failed check, or nullopt when the input may be sent. replyState classes a gateway
 * reply, and the other readers pull the result text, pin, agreement address or refusal message out
 * of it. Nothing here touches views or the network.
 */
#include "Classes/Login/LoginView/LoginRules.h"

#include <algorithm>
#include <cctype>

#include "Classes/Login/AccountManager.h"
#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/Bundle.h"
#include "platform/ui/UrlSyntax.h"

namespace mirevo::login_rules {
namespace {

// A character outside the Basic Multilingual Plane counts as 2 units.
size_t unitsOf(const std::string& text) { return codec::utf16Units(text).size(); }

std::string localized(const char* text) { return sys::Bundle::mainBundle().localizedString(text); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string lowered(std::string_view text) {
  std::string out(text);
  // Each char passes through unsigned char so that std::tolower never gets a negative value.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The host of an address's authority ("user@host:port"); IPv6 hosts keep
// their brackets.
std::string_view hostOfAuthority(std::string_view authority) {
  // The last '@' wins, so "a@b@host:80" leaves "host:80".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    // "[::1]:8080" gives "[::1]". A bracket with no closing one gives empty, which the caller
    // rejects.
    return close == std::string_view::npos ? std::string_view() : authority.substr(0, close + 1);
  }
  // "host:80" gives "host". With no colon the whole authority is the host.
  return authority.substr(0, authority.find(':'));
}

}  // namespace

bool isPhoneNumber(std::string_view phone) {
  // The size is counted in bytes, so any non-ASCII character fails both the length and digit
  // checks.
  return phone.size() == 11 && phone.front() == '1' && std::all_of(phone.begin(), phone.end(), isDigit);
}

std::optional<std::string> getCodeProblem(const std::string& phone) {
  if (phone.empty()) return "没有填手机号";
  if (!isPhoneNumber(phone)) return "手机号错误";
  return std::nullopt;
}

std::optional<std::string> telLoginProblem(bool agreed, const std::string& phone, const std::string& code) {
  if (!agreed) return "请同意用户协议";
  if (phone.empty()) return "没有填手机号";
  if (code.empty()) return "没有填验证码";
  if (!isPhoneNumber(phone)) return "您的手机号不合规范";
  // Only the length is checked, not whether the code is digits.
  if (unitsOf(code) != 6) return "您的验证码长度不对";
  return std::nullopt;
}

std::optional<std::string> makerLoginProblem(const std::string& trimmedName,
                                             const std::optional<std::string>& passwordDigest) {
  if (trimmedName.empty()) return localized("请输入用户名!");
  if (unitsOf(trimmedName) > 40) return localized("输入用户名请不要大于40个字符!");
  // A missing digest and an empty one give the same message.
  if (!passwordDigest || passwordDigest->empty()) return localized("请输入密码!");
  return std::nullopt;
}

ReplyState replyState(const Json* reply) {
  // A missing reply or one failing the account check is None, without reading its envelope.
  if (!reply || !AccountManager::checkRequestBack(*reply)) return ReplyState::None;
  return readBrisaEnvelope(reply).success ? ReplyState::Accepted : ReplyState::Refused;
}

std::optional<std::string> resultText(const Json& reply) {
  const Json& result = valueForKey(reply, "result");
  // Objects and arrays give none. Any other value goes through textOfValue.
  if (result.is_structured()) return std::nullopt;
  return textOfValue(result);
}

std::optional<std::string> signedInPin(const Json& reply) {
  auto pin = resultText(reply);
  // An empty result text counts as no pin.
  if (!pin || pin->empty()) return std::nullopt;
  return pin;
}

std::optional<std::string> agreementAddress(const Json& reply) {
  const Json& result = valueForKey(reply, "result");
  if (!result.is_string()) return std::nullopt;
  const std::string& address = result.get_ref<const std::string&>();
  const auto separator = address.find("://");
  // The address needs a "://" and no whitespace.
  if (separator == std::string::npos || ui::hasUrlWhitespace(address)) return std::nullopt;
  const std::string scheme = lowered(std::string_view(address).substr(0, separator));
  if (scheme != "http" && scheme != "https") return std::nullopt;
  const std::string_view rest = std::string_view(address).substr(separator + 3);
  // The authority ends at the first '/', '?' or '#'. One such as ":80" has an empty host and is
  // rejected.
  if (hostOfAuthority(rest.substr(0, rest.find_first_of("/?#"))).empty()) return std::nullopt;
  return address;
}

std::string bindRefusalMessage(const Json& reply) {
  const Json& msg = valueForKey(reply, "msg");
  // "msg" is used only when it is a non-empty string.
  return commonUtilityTable.isNonEmptyString(msg) ? msg.get<std::string>() : kSignInFailed;
}

}  // namespace mirevo::login_rules
