#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/Json.h"

namespace mirevo {

// The rules of the login overlay, apart from its views: the input checks
// with their messages, and the readers of the gateway's sign-in replies.
// Lengths count UTF-16 units, as the platform's texts do.
namespace login_rules {

inline constexpr const char* kNetworkDown = "网络故障，请稍后再试";
inline constexpr const char* kNoReply = "您的网络故障！";
inline constexpr const char* kCodeRequestFailed = "获取验证码失败";
inline constexpr const char* kWrongCode = "验证码输入有误";
inline constexpr const char* kSignInFailed = "登录失败";
inline constexpr const char* kSignedIn = "登录成功";
inline constexpr const char* kAgreementFailed = "网络故障";

// A 1 and ten more digits, nothing else.
bool isPhoneNumber(std::string_view phone);

// What keeps a code request from going out, checked in this order: no
// number, then one that is no phone number.
std::optional<std::string> getCodeProblem(const std::string& phone);
// What keeps a phone sign-in from going out, checked in this order: the
// agreement not ticked, no number, no code, no phone number, a code that
// is not 6 long.
std::optional<std::string> telLoginProblem(bool agreed, const std::string& phone, const std::string& code);
// What keeps a maker-account sign-in from going out: no name (after
// trimming), a name longer than 40, no password (a digest of none).
std::optional<std::string> makerLoginProblem(const std::string& trimmedName,
                                             const std::optional<std::string>& passwordDigest);

// How a reply of the product gateway came back: none or no dictionary (a
// transport failure included), refused (a "code" other than the text "0"),
// or accepted.
enum class ReplyState { None, Refused, Accepted };
ReplyState replyState(const Json* reply);

// The reply's "result" read as text: a text as it is, a number or a flag
// as its decimal text, the empty text when missing or null; none for an
// object or a list, which have no text.
std::optional<std::string> resultText(const Json& reply);
// The account's pin a sign-in reply brings: its result text when not empty.
std::optional<std::string> signedInPin(const Json& reply);
// The agreement page a reply names: an http or https address with a host.
std::optional<std::string> agreementAddress(const Json& reply);
// What a refused binding says: its "msg", else that the sign-in failed.
std::string bindRefusalMessage(const Json& reply);

}  // namespace login_rules
}  // namespace mirevo
