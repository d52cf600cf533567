/*
 * Tests the request signer against a virtual wall clock. qzapisign_sign takes the named fields in
 * the given order, together with the current time in milliseconds. It returns st, sv and sign, or
 * nothing when a named field is missing or not a string. Fixed expected signatures pin the output,
 * and SecurityManager::signWithDict must return the same result. The helpers qzapisign_ltoa and
 * currentTimeMillis are checked for the decimal text they write.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <limits>

#include "Common/NetworkCommon/SecurityManager.h"
#include "Common/NetworkCommon/qzapisign_common.h"
#include "platform/sys/RunLoop.h"

namespace mirevo {
namespace {

// Moves the virtual wall clock to `millis` since 1970 (half a millisecond in,
// so that rounding cannot land on the millisecond before).
void setWallClockMillis(std::int64_t millis) {
  auto& loop = sys::RunLoop::main();
  const auto target = sys::WallTime(std::chrono::milliseconds(millis)) + std::chrono::microseconds(500);
  // The run loop is moved by a duration, so the step is the gap between the target and the loop's
  // current wall time.
  loop.advance(std::chrono::duration_cast<sys::Seconds>(target - loop.wallNow()));
}

const Json kFields{{"functionId", "newUserInfo"},
                   {"body", R"({"pin":"jd_user"})"},
                   {"openudid", "ABCDEF01-2345-6789-ABCD-EF0123456789"}};
// The order in which field values feed the signature; a different order gives a different sign.
const std::vector<std::string> kOrder{"functionId", "body", "openudid"};

TEST(qzapisign, SignsAWorkedExample) {
  setWallClockMillis(4102444800123);  // 2100-01-01 00:00:00.123 UTC
  const auto signature = qzapisign_sign(kFields, kOrder);
  ASSERT_TRUE(signature);
  // st is the clock's milliseconds as text, so a fixed clock makes the whole result fixed.
  EXPECT_EQ(*signature, (Json{{"st", "4102444800123"}, {"sv", "1"}, {"sign", "DB_6TAlicKAMlY3G3cFkNA"}}));
  EXPECT_EQ(SecurityManager::signWithDict(kFields, kOrder), signature);
}

TEST(qzapisign, EmptyValuesStillFeedTheirNames) {
  setWallClockMillis(4102444800123);
  Json fields = kFields;
  fields["body"] = "";
  EXPECT_EQ(qzapisign_sign(fields, kOrder)->at("sign"), "TU6h4iZB7Q4fvrR5w2M2Ow");
  // An order naming a single field is enough for a signature.
  EXPECT_EQ(qzapisign_sign(Json{{"body", "x"}}, {"body"})->at("sign"), "BLDRIntP3KK9oDuPwFhc2g");
}

TEST(qzapisign, OrderAndTimeChangeTheSignature) {
  setWallClockMillis(4102444800123);
  const auto first = qzapisign_sign(kFields, kOrder).value();
  EXPECT_EQ(qzapisign_sign(kFields, kOrder).value(), first);
  EXPECT_NE(qzapisign_sign(kFields, {"body", "functionId", "openudid"})->at("sign"), first["sign"]);
  // One millisecond later, st rises by one and the sign changes with it.
  sys::RunLoop::main().advance(std::chrono::milliseconds(1));
  const auto later = qzapisign_sign(kFields, kOrder).value();
  EXPECT_EQ(later["st"], "4102444800124");
  EXPECT_NE(later["sign"], first["sign"]);
}

TEST(qzapisign, SignIsTwentyTwoUrlSafeCharacters) {
  for (int i = 0; i < 200; ++i) {
    Json fields = kFields;
    fields["body"] = "{\"n\":" + std::to_string(i) + "}";
    const std::string sign = qzapisign_sign(fields, kOrder)->at("sign");
    EXPECT_EQ(sign.size(), 22u);
    // Letters, digits, - and _ only, so the sign can go into a URL unescaped.
    EXPECT_EQ(sign.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
  }
}

TEST(qzapisign, AMissingFieldGivesNothingAtAll) {
  Json withoutBody = kFields;
  withoutBody.erase("body");
  EXPECT_EQ(qzapisign_sign(withoutBody, kOrder), std::nullopt);
  Json numberBody = kFields;
  numberBody["body"] = 5;
  EXPECT_EQ(qzapisign_sign(numberBody, kOrder), std::nullopt);
  EXPECT_EQ(SecurityManager::signWithDict(withoutBody, kOrder), std::nullopt);
  // An array in place of an object also gives nothing.
  EXPECT_EQ(qzapisign_sign(Json::array(), {}), std::nullopt);
}

TEST(qzapisign, LtoaWritesDecimalTextIntoTheBufferEnd) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {-5, "-5"},
      {1417000000123, "1417000000123"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    // 21 bytes hold 19 digits, a sign and the terminator. The digits are written backwards from
    // the end, so the returned pointer lies inside the buffer.
    char buffer[21];
    const char* first = qzapisign_ltoa(c.value, buffer, 10);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, c.text);
    // The text ends at buffer + 20, putting the terminator in the last byte whatever the length.
    EXPECT_EQ(first + std::strlen(c.text), buffer + 20);  // ends in the last byte
  }
  char buffer[21];
  // Base 16 is refused with nullptr.
  EXPECT_EQ(qzapisign_ltoa(10, buffer, 16), nullptr);
}

TEST(qzapisign, CurrentTimeMillisReadsTheWallClock) {
  setWallClockMillis(4102444800999);
  char buffer[21];
  EXPECT_STREQ(currentTimeMillis(buffer), "4102444800999");
}

}  // namespace
}  // namespace mirevo
