// The rules of the order confirmation: the password row, the refusal of a
// submission, the submission's body and the replies it reads.
#include "Classes/Settlement/OrderConfirmRules.h"

#include <gtest/gtest.h>

#include "platform/sys/Log.h"

namespace mirevo::testing {
namespace {

using R = OrderConfirmRules;

// Each of the nine need and state pairs is checked. The row shows only for kNeedYes with kPwdSet,
// and the streamed need/state names the pair that fails.
TEST(OrderConfirmRules, PasswordRowShowsOnlyWhenNeededAndSet) {
  for (int32_t need : {R::kNeedUnknown, R::kNeedNo, R::kNeedYes}) {
    for (int64_t state : {R::kPwdUnknown, R::kPwdSet, R::kPwdNone}) {
      EXPECT_EQ(R::showsPasswordRow(need, state), need == R::kNeedYes && state == R::kPwdSet) << need << "/" << state;
    }
  }
}

// Each case gives a need, a password state, whether the row shows, the typed text and the expected
// refusal, where nullopt lets the submission go ahead.
TEST(OrderConfirmRules, RefusalsFollowTheirOrderLaterOnesWinning) {
  struct Case {
    int32_t need;
    int64_t state;
    bool row;
    const char* typed;
    std::optional<std::string> refusal;
  };
  // An unknown need or an unknown state gives kUnknownRefusal, even with kNeedNo. With kNeedYes,
  // kPwdNone gives kNoPasswordRefusal, and a shown row left empty gives kEmptyPasswordRefusal. A
  // typed password, or kNeedNo with a known state, is not refused.
  const Case cases[] = {
      {R::kNeedUnknown, R::kPwdUnknown, false, "", R::kUnknownRefusal},
      {R::kNeedNo, R::kPwdUnknown, false, "", R::kUnknownRefusal},
      {R::kNeedUnknown, R::kPwdSet, false, "", R::kUnknownRefusal},
      {R::kNeedYes, R::kPwdNone, false, "", R::kNoPasswordRefusal},
      {R::kNeedYes, R::kPwdSet, true, "", R::kEmptyPasswordRefusal},
      {R::kNeedYes, R::kPwdSet, true, "123456", std::nullopt},
      {R::kNeedNo, R::kPwdSet, false, "", std::nullopt},
      {R::kNeedNo, R::kPwdNone, false, "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(R::refusal(c.need, c.state, c.row, c.typed), c.refusal) << c.need << "/" << c.state << "/" << c.row;
  }
}

// A refused tap asks again for what a failed load left unknown, never for
// what is known or under way, and nothing before the first load.
TEST(OrderConfirmRules, ARefusedTapAsksAgainOnlyForWhatAFailedLoadLeftUnknown) {
  // loadWent tells whether the first load has happened. Each under-way flag marks a request for
  // that value as still pending.
  struct Case {
    const char* what;
    bool loadWent;
    int32_t need;
    bool orderUnderWay;
    int64_t state;
    bool stateUnderWay;
    bool asks;
  };
  // The tap asks again when some value is unknown and its request is not under way. So "the state
  // failed, the order under way" still asks, but "the order under way, the state known" does not.
  // Before the first load it never asks.
  const Case cases[] = {
      {"both failed", true, R::kNeedUnknown, false, R::kPwdUnknown, false, true},
      {"the order failed", true, R::kNeedUnknown, false, R::kPwdSet, false, true},
      {"the state failed", true, R::kNeedNo, false, R::kPwdUnknown, false, true},
      {"the state failed, the order under way", true, R::kNeedNo, true, R::kPwdUnknown, false, true},
      {"both under way", true, R::kNeedUnknown, true, R::kPwdUnknown, true, false},
      {"the order under way, the state known", true, R::kNeedUnknown, true, R::kPwdSet, false, false},
      {"both known", true, R::kNeedYes, false, R::kPwdNone, false, false},
      {"before the first load", false, R::kNeedUnknown, false, R::kPwdUnknown, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(R::asksAgain(c.loadWent, c.need, c.orderUnderWay, c.state, c.stateUnderWay), c.asks) << c.what;
  }
}

// The digest goes under userPayPWD only for a non-empty password. The location is split on
// underscores into lng and lat, and a third part is dropped. An empty location, or one with a
// comma, leaves only lnglatType "1".
TEST(OrderConfirmRules, SubmitBodyCarriesTheDigestAndASplitLocation) {
  struct Case {
    const char* password;
    const char* location;
    Json body;
  };
  const Case cases[] = {
      {"123456", "116.3_39.9",
       {{"userPayPWD", "e10adc3949ba59abbe56e057f20f883e"}, {"lnglatType", "1"}, {"lng", "116.3"}, {"lat", "39.9"}}},
      {"", "116.3_39.9_extra", {{"lnglatType", "1"}, {"lng", "116.3"}, {"lat", "39.9"}}},
      {"", "", {{"lnglatType", "1"}}},
      {"", "116.3,39.9", {{"lnglatType", "1"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(R::submitBody(c.password, c.location), c.body) << c.location;
}

// The digest is checked twice: in the dumped body, and in a key=value line, where even its first
// six characters must be masked by redact.
TEST(OrderConfirmRules, ThePasswordDigestNeverReachesALogLine) {
  const auto body = R::submitBody("123456", "").dump();
  EXPECT_EQ(sys::Log::redact(body).find("e10adc3949ba59abbe56e057f20f883e"), std::string::npos);
  EXPECT_EQ(sys::Log::redact("userPayPWD=e10adc3949ba59abbe56e057f20f883e").find("e10adc"), std::string::npos);
}

// Only a non-zero JSON number counts as an order id. Zero, a string id, a missing key or null give
// nullopt.
TEST(OrderConfirmRules, OnlyANonZeroNumberPlacesAnOrder) {
  const std::pair<const char*, std::optional<int64_t>> cases[] = {
      {R"({"orderId":3100000001})", 3100000001LL}, {R"({"orderId":0})", std::nullopt},
      {R"({"orderId":"3100000001"})", std::nullopt}, {R"({"message":"x"})", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& [result, id] : cases) EXPECT_EQ(R::placedOrderId(Json::parse(result)), id) << result;
  // A non-empty message string is shown as it stands. An empty or non-string message falls back to
  // kCannotSubmit.
  EXPECT_EQ(R::submitRefusalText(Json::parse(R"({"orderId":0,"message":"支付密码错误"})")), "支付密码错误");
  EXPECT_EQ(R::submitRefusalText(Json::parse(R"({"orderId":0,"message":""})")), R::kCannotSubmit);
  EXPECT_EQ(R::submitRefusalText(Json::parse(R"({"message":7})")), R::kCannotSubmit);
}

// A result of true or 1 reads as kPwdSet, while false, the string "1" or null read as kPwdNone. A
// missing result or a reply that is not an object leaves the state unknown.
TEST(OrderConfirmRules, PasswordStateFromTheReply) {
  const std::pair<const char*, std::optional<int64_t>> cases[] = {
      {R"({"code":"0","result":true})", R::kPwdSet}, {R"({"code":"0","result":1})", R::kPwdSet},
      {R"({"code":"0","result":false})", R::kPwdNone}, {R"({"code":"0","result":"1"})", R::kPwdNone},
      {R"({"code":"0","result":null})", R::kPwdNone}, {R"({"code":"0"})", std::nullopt},
      {"[1]", std::nullopt},
  };
  for (const auto& [reply, state] : cases) EXPECT_EQ(R::passwordState(Json::parse(reply)), state) << reply;
}

}  // namespace
}  // namespace mirevo::testing
