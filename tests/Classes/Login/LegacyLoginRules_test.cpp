/*
 * Tests the pure readers of legacy login replies on parsed JSON alone, with no network or UI.
 * readLoginReply takes its fields from the first logInfo entry, maps captcha subcodes to messages
 * and keeps the last sec_comp element when that element is an object. readWeChatReply turns error
 * codes into a finished, registered or failed outcome. loginCookieString builds the cookie text
 * from a stored cookie, a pin and a ticket. The remaining tests cover responseCookieOf and the two
 * registration readers.
 */
#include "Classes/Login/LegacyLoginRules.h"

#include <gtest/gtest.h>

#include <string>

namespace mirevo::legacy_login {
namespace {

// A subcode given as a number (3) maps like one given as text. Subcode "5" has no message. A
// non-empty msg from the server replaces the table's message, but an empty msg falls back to the
// table.
TEST(LegacyLoginRules, CaptchaSubcodesNameTheirMessageUnlessTheServerGivesOne) {
  const struct {
    const char* reply;
    const char* message;
  } rows[] = {
      {R"({"subcode":"1"})", "验证码过期，请重新输入"},
      {R"({"subcode":3})", "验证码过期，请重新输入"},
      {R"({"subcode":"2"})", "验证码有误，请重新输入"},
      {R"({"subcode":"4"})", "验证码次数达到上限"},
      {R"({"subcode":"6"})", "验证码无效"},
      {R"({"subcode":"5"})", ""},
      {R"({"subcode":"2","msg":"请输入图中文字"})", "请输入图中文字"},
      {R"({"subcode":"2","msg":""})", "验证码有误，请重新输入"},
  };
  for (const auto& row : rows) {
    Json reply = Json::parse(row.reply);
    // Every row gets a failing logInfo entry, so the subcode is read next to a failure rather than
    // on its own.
    reply["logInfo"] = Json::array({Json{{"failure", "验证码错误"}}});
    const auto read = readLoginReply(reply);
    EXPECT_TRUE(read.hasSubcode) << row.reply;
    EXPECT_EQ(read.captchaMessage, row.message) << row.reply;
  }
}

TEST(LegacyLoginRules, LoginRepliesReadTheirFirstLogInfo) {
  const auto held = readLoginReply(Json::parse(
      R"({"cat":"tok","pin":"p1","logInfo":[{"failure":"","success":"ok"},{"failure":"x"}],"sec_comp":[1,{"id":"c"}]})"));
  EXPECT_EQ(held.cat, "tok");
  EXPECT_TRUE(held.hasLogInfo);
  EXPECT_EQ(held.failure, "");
  EXPECT_TRUE(held.successHasContent);
  EXPECT_EQ(held.pin, "p1");
  EXPECT_EQ(held.captcha, Json::parse(R"({"id":"c"})")) << "the last entry, an object";
  EXPECT_FALSE(held.hasSubcode);

  const auto failed = readLoginReply(
      Json::parse(R"({"logInfo":[{"failure":"密码错误"}],"sec_comp":[{"id":"c"},"x"]})"));
  EXPECT_EQ(failed.failure, "密码错误");
  EXPECT_FALSE(failed.successHasContent);
  EXPECT_FALSE(failed.captcha) << "the last entry is no object";
  // A reply without cat leaves cat unset, not an empty string.
  EXPECT_FALSE(failed.cat);

  // hasLogInfo needs logInfo to be a non-empty array. A missing key, an empty array, a logInfo
  // object and a reply that is not an object all leave it false.
  for (const char* empty :
       {R"({"cat":"t"})", R"({"logInfo":[]})", R"({"logInfo":{"failure":""}})", "[]", "null"}) {
    EXPECT_FALSE(readLoginReply(Json::parse(empty)).hasLogInfo) << empty;
  }
}

// Code 0 or "-100004" finishes only when thirdLoginInfo carries a pin. -100001 registers only when
// genToken has both url and tokenKey, and then the URL gets tokenKey percent-encoded ("k&1"
// becomes "k%261") followed by action=weixin. Every other code, a missing code and a non-object
// reply fail.
TEST(LegacyLoginRules, WeChatCodesLeadToTheSessionTheAccountPageOrAnError) {
  using Kind = WeChatOutcome::Kind;
  const struct {
    const char* reply;
    Kind kind;
    const char* url;
  } rows[] = {
      {R"({"weixinLoginErrorCode":0,"thirdLoginInfo":{"pin":"wx_1"}})", Kind::Finished, ""},
      {R"({"weixinLoginErrorCode":"-100004","thirdLoginInfo":{"pin":"wx_1"}})", Kind::Finished, ""},
      {R"({"weixinLoginErrorCode":0})", Kind::Failed, ""},
      {R"({"weixinLoginErrorCode":-100001,"genToken":{"url":"https://m.mirevo.com/reg","tokenKey":"k&1"}})",
       Kind::Registered, "https://m.mirevo.com/reg?tokenKey=k%261&action=weixin"},
      {R"({"weixinLoginErrorCode":-100001,"genToken":{"url":"https://m.mirevo.com/reg"}})",
       Kind::Failed, ""},
      {R"({"weixinLoginErrorCode":-100002,"thirdLoginInfo":{"pin":"wx_1"}})", Kind::Failed, ""},
      {R"({"thirdLoginInfo":{"pin":"wx_1"}})", Kind::Failed, ""},
      {R"("text")", Kind::Failed, ""},
  };
  for (const auto& row : rows) {
    const Json reply = Json::parse(row.reply);
    const auto outcome = readWeChatReply(&reply);
    EXPECT_EQ(outcome.kind, row.kind) << row.reply;
    EXPECT_EQ(outcome.registerUrl, row.url) << row.reply;
  }
  // A null reply pointer stands for a request that brought back nothing.
  EXPECT_EQ(readWeChatReply(nullptr).kind, Kind::Failed) << "a failed request";
}

TEST(LegacyLoginRules, LoginCookieNamesThePinAndTicketAndIsEmptyWithNeither) {
  const VQLoginBytes ticket{0xfb, 0xff, 0x01};
  const struct {
    const char* name;
    std::optional<std::string> cookie;
    std::string pin;
    VQLoginBytes a2;
    const char* text;
  } rows[] = {
      {"nothing stored", std::nullopt, "", {}, ""},
      {"an empty cookie and no ticket", std::string(""), "", {}, ""},
      {"a pin without a ticket", std::nullopt, "pin_a", {}, ""},
      {"a cookie alone", std::string("sid=9"), "", {}, "sid=9;pin=;wskey="},
      {"a ticket alone, URL-safe and unpadded", std::nullopt, "pin a&b", ticket,
       ";pin=pin%20a%26b;wskey=-_8B"},
      {"both", std::string("sid=9"), "p", ticket, "sid=9;pin=p;wskey=-_8B"},
  };
  // The text stays empty unless there is a non-empty cookie or a non-empty ticket, so a pin alone
  // yields nothing. Otherwise the form is cookie;pin=…;wskey=…, with the pin percent-encoded ("pin
  // a&b" becomes "pin%20a%26b"). A missing cookie leaves the text starting with a semicolon.
  for (const auto& row : rows)
    EXPECT_EQ(loginCookieString(row.cookie, row.pin, row.a2), row.text) << row.name;
}

// A cookie comes back only when the response-header key holds an object whose Set-Cookie is a
// non-empty string. An empty or numeric value, a header that is a string, a top-level Set-Cookie
// and an array reply all give none.
TEST(LegacyLoginRules, ResponseCookieIsANonEmptyTextOfTheReplyHeader) {
  EXPECT_EQ(responseCookieOf(Json::parse(R"({"MirevoResponseHeader":{"Set-Cookie":"sid=9"}})")),
            "sid=9");
  for (const char* none :
       {R"({"MirevoResponseHeader":{"Set-Cookie":""}})",
        R"({"MirevoResponseHeader":{"Set-Cookie":9}})", R"({"MirevoResponseHeader":"Set-Cookie"})",
        R"({"Set-Cookie":"sid=9"})", "[]"}) {
    EXPECT_FALSE(responseCookieOf(Json::parse(none))) << none;
  }
}

// readRegisterReply succeeds when the first regInfo entry has no failure. On a refusal it still
// reports the entry's info, and an empty regInfo counts as a failure. mobileRegistrationHeld needs
// code to be the text "0".
TEST(LegacyLoginRules, RegistrationsHoldWithoutAFailure) {
  const auto held = readRegisterReply(
      Json::parse(R"({"pin":"p9","regInfo":[{"success":"1","info":"注册成功"}]})"));
  EXPECT_TRUE(held.success);
  EXPECT_EQ(held.pin, "p9");
  const auto refused =
      readRegisterReply(Json::parse(R"({"regInfo":[{"failure":"1","info":"用户名已存在"}]})"));
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.info, "用户名已存在");
  EXPECT_FALSE(readRegisterReply(Json::parse(R"({"regInfo":[]})")).success);
  EXPECT_TRUE(mobileRegistrationHeld(Json::parse(R"({"code":"0"})")));
  EXPECT_FALSE(mobileRegistrationHeld(Json::parse(R"({"code":"7"})")));
}

}  // namespace
}  // namespace mirevo::legacy_login
