/*
 * Table tests for the pure login_rules checks the overlay applies around its requests, with no UI
 * or network. They cover the phone and SMS code checks and the order of their messages, and the
 * maker name and password checks on trimmed input. They also cover reading gateway replies (an
 * accepted code, the result as text, a signed-in pin), filtering the agreement address and
 * choosing the message for a refused binding.
 */
#include "Classes/Login/LoginView/LoginRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Common/CommonUtilityTable.h"

namespace mirevo::login_rules {
namespace {

using Message = std::optional<std::string>;

// Both checks accept exactly 11 ASCII digits starting with 1, and only their messages differ. The
// number is neither trimmed nor normalised, so a leading space or full-width digits are refused.
TEST(LoginRules, PhoneNumbersAreCheckedAlikeForCodesAndSignIns) {
  struct Case {
    const char* phone;
    Message getCode;
    Message signIn;
  };
  const Case cases[] = {
      {"13912345678", std::nullopt, std::nullopt},
      {"", "没有填手机号", "没有填手机号"},
      {"1391234567", "手机号错误", "您的手机号不合规范"},
      {"139123456789", "手机号错误", "您的手机号不合规范"},
      {"23912345678", "手机号错误", "您的手机号不合规范"},
      {"1391234567a", "手机号错误", "您的手机号不合规范"},
      {" 13912345678", "手机号错误", "您的手机号不合规范"},
      {"１３９１２３４５６７８", "手机号错误", "您的手机号不合规范"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phone);
    EXPECT_EQ(getCodeProblem(c.phone), c.getCode);
    // The agreement is ticked and the code is valid, so only the phone number can produce a
    // message.
    EXPECT_EQ(telLoginProblem(true, c.phone, "246810"), c.signIn);
  }
}

// The order is: agreement, empty number, empty code, malformed number, then code length. The
// length must be six UTF-16 units and the content is not checked. Six letters or six full-width
// digits pass, and three emoji pass because each takes two units (3 × 2 = 6).
TEST(LoginRules, PhoneSignInChecksTheAgreementFirstThenEmptinessThenForm) {
  struct Case {
    const char* name;
    bool agreed;
    const char* phone;
    const char* code;
    Message problem;
  };
  const Case cases[] = {
      {"agreement before empty fields", false, "", "", "请同意用户协议"},
      {"agreement before a good sign-in", false, "13912345678", "246810", "请同意用户协议"},
      {"no number before no code", true, "", "", "没有填手机号"},
      {"no code before a bad number", true, "139", "", "没有填验证码"},
      {"a bad number before a bad code", true, "139", "12", "您的手机号不合规范"},
      {"five", true, "13912345678", "24681", "您的验证码长度不对"},
      {"six", true, "13912345678", "246810", std::nullopt},
      {"seven", true, "13912345678", "2468101", "您的验证码长度不对"},
      {"six letters", true, "13912345678", "abcdef", std::nullopt},
      {"six wide digits", true, "13912345678", "２４６８１０", std::nullopt},
      {"three characters of two units", true, "13912345678", "😀😀😀", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(telLoginProblem(c.agreed, c.phone, c.code), c.problem);
  }
}

// The name is trimmed before the check and may be at most 40 UTF-16 units long. Forty "小" pass at
// one unit each, but 21 emoji are 42 units and are refused. A password of spaces trims to empty
// and is refused as missing even after digesting.
TEST(LoginRules, MakerNamesUpToFortyAndAPasswordAreNeeded) {
  // Mirrors what the form passes in: the trimmed password as lowercase MD5 hex.
  const auto digest = [](const std::string& password) {
    const Json trimmed = commonUtilityTable.safeTrimmedString(Json(password));
    return commonUtilityTable.md5LowerHex(trimmed);
  };
  const auto trimmed = [](const std::string& name) {
    return commonUtilityTable.safeTrimmedString(Json(name)).get<std::string>();
  };
  struct Case {
    const char* name;
    std::string makerName;
    std::string password;
    Message problem;
  };
  const Case cases[] = {
      {"forty", std::string(40, 'k'), "pw", std::nullopt},
      {"forty wide", [] { std::string s; for (int i = 0; i < 40; ++i) s += "小"; return s; }(), "pw", std::nullopt},
      {"forty-one", std::string(41, 'k'), "pw", "输入用户名请不要大于40个字符!"},
      {"twenty-one emoji, 42 units", [] { std::string s; for (int i = 0; i < 21; ++i) s += "😀"; return s; }(), "pw",
       "输入用户名请不要大于40个字符!"},
      {"spaces only", "    ", "pw", "请输入用户名!"},
      {"spaces round a name", "  xiaoming  ", "pw", std::nullopt},
      {"no name before no password", "", "", "请输入用户名!"},
      {"password of spaces", "xiaoming", "   ", "请输入密码!"},
      {"no password", "xiaoming", "", "请输入密码!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(makerLoginProblem(trimmed(c.makerName), digest(c.password)), c.problem);
  }
}

// None means there was no reply or the reply was not an object. Accepted needs code to be the text
// "0". A numeric 0, another code or a missing code all count as Refused.
TEST(LoginRules, AReplyHoldsOnlyAsADictionaryWhoseCodeIsTheTextZero) {
  struct Case {
    const char* reply;  // none: no reply at all
    ReplyState state;
  };
  const Case cases[] = {
      {nullptr, ReplyState::None},
      {"[]", ReplyState::None},
      {"\"0\"", ReplyState::None},
      {R"({"code": "0"})", ReplyState::Accepted},
      {R"({"code": 0})", ReplyState::Refused},
      {R"({"code": "1", "result": "x"})", ReplyState::Refused},
      {R"({"result": "x"})", ReplyState::Refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply ? c.reply : "none");
    const Json reply = c.reply ? Json::parse(c.reply) : Json();
    EXPECT_EQ(replyState(c.reply ? &reply : nullptr), c.state);
  }
}

// A string result is taken as it is, a number or true becomes text (1.5 becomes "1.5", true
// becomes "1"), and null or a missing result becomes empty text. An object or array result gives
// no text at all, and a pin needs non-empty text.
TEST(LoginRules, TheResultIsReadAsTextAndAPinMustHaveSome) {
  struct Case {
    const char* reply;
    Message text;
    Message pin;
  };
  const Case cases[] = {
      {R"({"code": "0", "result": "mrv_user01"})", "mrv_user01", "mrv_user01"},
      {R"({"code": "0", "result": 77})", "77", "77"},
      {R"({"code": "0", "result": 1.5})", "1.5", "1.5"},
      {R"({"code": "0", "result": true})", "1", "1"},
      {R"({"code": "0", "result": ""})", "", std::nullopt},
      {R"({"code": "0", "result": null})", "", std::nullopt},
      {R"({"code": "0"})", "", std::nullopt},
      {R"({"code": "0", "result": {"pin": "x"}})", std::nullopt, std::nullopt},
      {R"({"code": "0", "result": ["x"]})", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const Json reply = Json::parse(c.reply);
    EXPECT_EQ(resultText(reply), c.text);
    EXPECT_EQ(signedInPin(reply), c.pin);
  }
}

// Only http or https, in any letter case, with a non-empty host opens the agreement; user info, a
// port and an IPv6 host are allowed. A missing host, any other scheme, no scheme, a space or a
// result that is not a string opens nothing.
TEST(LoginRules, OnlyAWebAddressWithAHostOpensTheAgreement) {
  struct Case {
    Json result;
    bool opens;
  };
  const Case cases[] = {
      {"https://m.mirevo.com/agreement.html", true},
      {"http://m.mirevo.com", true},
      {"HTTPS://M.MIREVO.COM/a?b=1#c", true},
      {"https://user@m.mirevo.com:8443/a", true},
      {"https://[::1]:8443/a", true},
      {"https:///agreement.html", false},
      {"https://:8443/a", false},
      {"https://user@/a", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://m.mirevo.com/a", false},
      {"m.mirevo.com/agreement.html", false},
      {"https://m.mirevo.com/a b", false},
      {"", false},
      {nullptr, false},
      {77, false},
      {Json::object({{"url", "https://m.mirevo.com"}}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result.dump());
    // Each result is wrapped in an accepted reply, so only the address decides.
    const Json reply = {{"code", "0"}, {"result", c.result}};
    const auto address = agreementAddress(reply);
    EXPECT_EQ(address.has_value(), c.opens);
    if (address) {
      // The address comes back unchanged, upper-case letters included.
      EXPECT_EQ(*address, c.result.get<std::string>());
    }
  }
}

// A non-empty msg is shown as it is. An empty, null or missing msg gives the general failure text.
TEST(LoginRules, ARefusedBindingSaysItsMessageOrThatSignInFailed) {
  EXPECT_EQ(bindRefusalMessage(Json::parse(R"({"code": "1", "msg": "绑定失败"})")), "绑定失败");
  EXPECT_EQ(bindRefusalMessage(Json::parse(R"({"code": "1", "msg": ""})")), "登录失败");
  EXPECT_EQ(bindRefusalMessage(Json::parse(R"({"code": "1", "msg": null})")), "登录失败");
  EXPECT_EQ(bindRefusalMessage(Json::parse(R"({"code": "1"})")), "登录失败");
}

}  // namespace
}  // namespace mirevo::login_rules
