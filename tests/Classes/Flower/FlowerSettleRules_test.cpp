// The flower checkout's rules as tables: the delivery plan, the submit
// checks and the phone pattern, the folded remark, the order's fields and
// the payment signature's fields.
#include "Classes/Flower/FlowerSettleRules.h"

#include <gtest/gtest.h>

namespace mirevo::FlowerSettleRules {
namespace {

// A slot's display text is its start and end joined by a hyphen, and its on-time flag comes from
// dingshida.
std::shared_ptr<FlowerDeliveryDayTimeModel> slot(const char* date, const char* start, const char* end, bool onTime) {
  auto model = std::make_shared<FlowerDeliveryDayTimeModel>();
  model->promiseDate = date;
  model->promiseStartTime = start;
  model->promiseEndTime = end;
  model->promiseTimeText = std::string(start) + "-" + end;
  model->dingshida = onTime;
  return model;
}

TEST(FlowerDeliveryPlan, ADuplicatedDayIsListedOnceWithTheSlotsItCameWithLast) {
  // The reader keeps the later day's slots under a repeated text.
  const auto later = slot("2014-06-19", "14:00", "18:00", true);
  // A repeated day name is listed once, at its first position, with the slots the reply mapped to
  // that name.
  const auto plan = planFromReply({"今天", "今天", "后天"},
                                  {{"今天", {later}}, {"后天", {slot("2014-06-20", "09:00", "12:00", true)}}});
  EXPECT_EQ(plan.days, (std::vector<std::string>{"今天", "后天"}));
  EXPECT_EQ(slotAt(plan, 0, 0), later);
  EXPECT_EQ(slotsOfDay(plan, 1).size(), 1u);
  // A slot's text is the day name, a space, and the slot's time text.
  EXPECT_EQ(slotText(plan.days[0], *later), "今天 14:00-18:00");
}

TEST(FlowerDeliveryPlan, NothingLiesOutsideThePlan) {
  const auto plan = planFromReply({"今天", "明天"}, {{"今天", {slot("2014-06-18", "09:00", "12:00", false)}}});
  // A day missing from the slot map stays in the plan but offers no slots.
  EXPECT_TRUE(slotsOfDay(plan, 1).empty()) << "a day the reply gave no slots offers none";
  // Negative or out-of-range day and slot indexes all give nullptr rather than failing.
  for (const auto& [day, index] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {0, 1}, {1, 0}, {2, 0}}) {
    EXPECT_EQ(slotAt(plan, day, index), nullptr) << day << "," << index;
  }
  EXPECT_EQ(slotAt(planFromReply({}, {}), 0, 0), nullptr);
}

TEST(FlowerPhonePattern, AcceptsOnlyElevenDigitsOfTheKnownRanges) {
  struct Case {
    const char* phone;
    bool accepted;
  };
  // Only exactly 11 digits with a listed prefix pass. Whitespace around the number, a letter, or a
  // length of 10 or 12 is rejected.
  const Case cases[] = {
      {"13012345678", true},  {"13912345678", true},  {"15012345678", true},  {"15312345678", true},
      {"15912345678", true},  {"18012345678", true},  {"18212345678", true},  {"18512345678", true},
      {"18912345678", true},  {"15412345678", false}, {"18112345678", false}, {"18312345678", false},
      {"18412345678", false}, {"14712345678", false}, {"16612345678", false}, {"17012345678", false},
      {"19912345678", false}, {"1391234567", false},  {"139123456789", false}, {"1391234567a", false},
      {"23912345678", false}, {" 13912345678", false}, {"13912345678\n", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isPhoneNumber(c.phone), c.accepted) << c.phone;
}

TEST(FlowerSubmitChecks, StopAtTheFirstProblemInTheirOrder) {
  using Kind = SubmitVerdict::Kind;
  struct Case {
    const char* what;
    SubmitInputs inputs;
    Kind kind;
    const char* message;
  };
  // The checks run in a fixed order: first the slot, then an empty phone, then the phone's
  // pattern. Only the first failure is reported, and a passing submission yields Send with an
  // empty message.
  const Case cases[] = {
      {"no slot, nothing else either", {false, ""}, Kind::Alert, kNoSlot},
      {"no slot", {false, "13912345678"}, Kind::Alert, kNoSlot},
      {"no phone", {true, ""}, Kind::Alert, kNoPhone},
      {"bad phone", {true, "17012345678"}, Kind::Alert, kBadPhone},
      {"all given", {true, "13912345678"}, Kind::Send, ""},
  };
  for (const auto& c : cases) {
    const auto verdict = checkSubmission(c.inputs);
    EXPECT_EQ(verdict.kind, c.kind) << c.what;
    EXPECT_EQ(verdict.message, c.message) << c.what;
  }
}

TEST(FlowerRemarkFolding, PutsTheNicknameAndPhoneLinesBeforeTheRemark) {
  // The nickname line is left out when the nickname is empty. The phone line is always present,
  // and the remark follows it on a new line even when the remark is empty.
  EXPECT_EQ(foldRemark("小明", "13912345678", "请在门口等"), "订花人昵称:小明\n订花人电话:13912345678\n请在门口等");
  EXPECT_EQ(foldRemark("", "13912345678", "请在门口等"), "订花人电话:13912345678\n请在门口等");
  EXPECT_EQ(foldRemark("", "13912345678", ""), "订花人电话:13912345678\n");
}

TEST(FlowerOrderFields, CarryTheSlotTimesAndTheAcceptedCodeOnly) {
  OrderInputs inputs;
  inputs.addressId = 3000000001LL;
  inputs.storeId = "6001";
  inputs.remark = "订花人电话:13912345678\n";
  inputs.unique = "mrv-settle-3";
  inputs.signatureKey = "device";
  inputs.slot = *slot("2014-06-19", "14:00", "18:00", true);
  // The address id is sent as a string. The slot's date and start and end times, each with ":00"
  // seconds appended, become sendTime and deliveryTime.
  Json params = orderParams(inputs);
  const Json expected{{"addressId", "3000000001"},
                      {"produceStationNo", "6001"},
                      {"deliveryType", 1},
                      {"orderPayType", 4},
                      {"orderBuyerRemark", "订花人电话:13912345678\n"},
                      {"unique", "mrv-settle-3"},
                      {"signatureKey", "device"},
                      {"orderAgingType", 0},
                      {"orderInvoiceOpenMark", 2},
                      {"sendTime", "2014-06-19 14:00:00"},
                      {"deliveryTime", "2014-06-19 18:00:00"},
                      {"onTime", 1}};
  // Comparing the dumps checks the field order as well as the values.
  EXPECT_EQ(params.dump(), expected.dump()) << "the fields in their order";
  // A discount code is added only once one is given, and the on-time field follows dingshida as 1
  // or 0.
  inputs.discountCode = "MRV10";
  inputs.slot.dingshida = false;
  params = orderParams(inputs);
  EXPECT_EQ(params.value("discountCode", ""), "MRV10");
  EXPECT_EQ(params.value("onTime", Json()), Json(0));
}

TEST(FlowerPaySign, FieldsEndAtTheFirstAbsentValue) {
  struct Case {
    Json orderId;
    const char* storeId;
    std::optional<std::string> wareName;
    const char* expected;
  };
  // Fields are added in a fixed order and stop at the first absent value: a null order id gives
  // {}, an empty store id keeps only orderNum, and no ware name drops both trade fields. The order
  // number keeps its JSON type, number or string, and the ware name fills both trade fields.
  const Case cases[] = {
      {Json(2147484648LL), "6001", std::string("红玫瑰"),
       R"({"orderNum":2147484648,"storeId":"6001","tradeDescription":"红玫瑰","tradeName":"红玫瑰"})"},
      {Json("88"), "6001", std::nullopt, R"({"orderNum":"88","storeId":"6001"})"},
      {Json("88"), "", std::string("红玫瑰"), R"({"orderNum":"88"})"},
      {Json(), "6001", std::string("红玫瑰"), R"({})"},
  };
  for (const auto& c : cases) EXPECT_EQ(paySignDictionary(c.orderId, c.storeId, c.wareName).dump(), c.expected);
  // The record price is written with six decimals.
  EXPECT_EQ(orderRecordPrice(163.0), "163.000000");
}

}  // namespace
}  // namespace mirevo::FlowerSettleRules
