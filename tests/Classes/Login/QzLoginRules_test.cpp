/*
 * Tests the bind rules as plain functions: bindProblem gives the first failing check's message or
 * nullopt, bindParams builds the request body, and boundRecord turns a record into its bound form.
 */
#include "Classes/Login/QzLoginRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace mirevo::testing {
namespace {

// The cases fix the check order. An empty number with no ticket still reads 没有填完整, so completeness
// comes before the ticket. A ten-digit number and one starting with 2 fail the number check, and a
// four-digit code fails the length check while 246810 passes. Only after these do a missing
// ticket, an empty ticket pin or an empty account pin give 登录失败.
TEST(BindRules, ChecksRunInOrder) {
  struct Case {
    const char* name;
    std::string phone;
    std::string code;
    std::optional<std::string> ticketPin;
    std::string accountPin;
    std::optional<std::string> problem;
  };
  const std::optional<std::string> ticket = "korvo_xiaoming";
  const Case cases[] = {
      {"no number, even without a ticket", "", "246810", std::nullopt, "", "没有填完整"},
      {"no code", "13912345678", "", ticket, "mrv_1", "没有填完整"},
      {"ten digits", "1391234567", "1234", ticket, "mrv_1", "您的手机号不合规范"},
      {"not starting with 1", "23912345678", "246810", ticket, "mrv_1", "您的手机号不合规范"},
      {"four-digit code", "13912345678", "1234", ticket, "mrv_1", "您的验证码长度不对"},
      {"no ticket", "13912345678", "246810", std::nullopt, "mrv_1", "登录失败"},
      {"an empty ticket pin", "13912345678", "246810", "", "mrv_1", "登录失败"},
      {"a logged-out record", "13912345678", "246810", ticket, "", "登录失败"},
      {"all there", "13912345678", "246810", ticket, "mrv_1", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bind_rules::bindProblem(c.phone, c.code, c.ticketPin, c.accountPin), c.problem) << c.name;
  }
}

// The code travels as signKey, after mobile and qzPin, all in one body.
TEST(BindRules, TheFieldsTravelInOneBodyInTheirOrder) {
  EXPECT_EQ(bind_rules::bindParams("13912345678", "korvo_xiaoming", "246810").dump(),
            R"({"mobile":"13912345678","qzPin":"korvo_xiaoming","signKey":"246810"})");
}

TEST(BindRules, TheRecordTakesTheNumberAndKeepsItsPins) {
  const AccountManager::Record before{{"userName", "xiaoming"}, {"pin", "mrv_1"}, {"tel", ""},
                                      {"login", "1"}, {"qzPin", "korvo_xiaoming"}, {"isQzLogin", "0"}};
  // userName and tel both become the number, while pin, login, qzPin and isQzLogin keep their
  // values.
  const auto after = bind_rules::boundRecord(before, "13912345678");
  EXPECT_EQ(after, (AccountManager::Record{{"userName", "13912345678"}, {"pin", "mrv_1"}, {"tel", "13912345678"},
                                           {"login", "1"}, {"qzPin", "korvo_xiaoming"}, {"isQzLogin", "0"}}));
}

}  // namespace
}  // namespace mirevo::testing
