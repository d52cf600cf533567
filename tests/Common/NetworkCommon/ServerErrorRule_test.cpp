/*
 * Checks handleErrorWithCode against a table of JSON "code" values. Zero, null, non-numeric and
 * non-scalar values give no error. Any other number, quoted or bare, becomes an error with one
 * fixed domain and message that carries that number as its code.
 */
#include "Common/NetworkCommon/ServerErrorRule.h"

#include <gtest/gtest.h>

#include <climits>

namespace mirevo {
namespace {

struct CodeCase {
  const char* code;  // JSON text of the "code" value
  std::optional<int> expected;
};

TEST(ServerErrorRule, TurnsNonZeroCodesIntoServerErrors) {
  // The expected column traces the number parsing. A leading number is kept, so "12abc" gives 12.
  // A fraction loses its part after the point, so 3.9 gives 3. A value beyond int clamps to
  // INT_MAX.
  const CodeCase cases[] = {
      {R"("0")", std::nullopt},  {R"("00")", std::nullopt}, {"0", std::nullopt},
      {"null", std::nullopt},    {R"("abc")", std::nullopt}, {R"("")", std::nullopt},
      {"true", std::nullopt},    {"[3]", std::nullopt},      {R"({"c":3})", std::nullopt},
      {R"("3")", 3},             {"3", 3},                   {R"("-1")", -1},
      {R"("12abc")", 12},        {"3.9", 3},                 {"99999999999", INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const auto error = handleErrorWithCode(Json::parse(c.code));
    // This is compared before anything else, so *c.expected below is only read when both sides
    // hold a value.
    ASSERT_EQ(error.has_value(), c.expected.has_value());
    if (!error) continue;
    EXPECT_EQ(error->domain, "ServerReturnErrorDomain");
    EXPECT_EQ(error->code, *c.expected);
    EXPECT_EQ(error->message, "服务器处理问题");
  }
}

}  // namespace
}  // namespace mirevo
