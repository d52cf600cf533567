// The takeaway checkout's rules on an injected clock and zone: closed
// restaurants, the meal-time window and picker, the remark filter, the
// submission checks and the order body.
#include "Classes/Takeaway/ChooseEatTimeRules.h"

#include <gtest/gtest.h>

namespace mirevo::testing {
namespace {

using namespace eat_time;

// The zone offset in seconds, 8 hours, used by every clock below.
constexpr int32_t kShanghai = 8 * 3600;
// 2026-12-15 00:00 in Shanghai.
constexpr int64_t kMidnight = 1797264000;
// That day in Shanghai at a time of day.
MealClock at(int hour, int minute, int second = 0) {
  // at(11, 2, 30) is kMidnight + 39600 + 120 + 30 = kMidnight + 39750, always in the kShanghai
  // zone.
  return {kMidnight + hour * 3600 + minute * 60 + second, kShanghai};
}
// 08:00, before every window of these tests.
const MealClock kClock = at(8, 0);

// What the checkout offers at a moment: the default delivery time, the
// picker's earliest and latest moments ("" when unreadable), or "closed"
// when no window is left today.
struct Offer {
  std::string deliveryTime;
  std::string earliest;
  std::string latest;
  bool operator==(const Offer&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Offer& offer) {
  return out << offer.deliveryTime << " [" << offer.earliest << ", " << offer.latest << "]";
}
// Follows the checkout's order: choose the window, then take the default time, then format the
// picker range in the clock's zone. No window gives the closed offer. A missing default or range
// leaves "" in its place.
Offer offerAt(const char* dic, const MealClock& clock) {
  const auto window = chosenWindow(Json::parse(dic), clock);
  if (!window) return {"closed", "", ""};
  const auto range = pickerRange(*window, clock);
  return {defaultDeliveryTime(*window, clock).value_or(""),
          range ? deliveryTimeText(range->earliest, clock.utcOffsetSeconds) : "",
          range ? deliveryTimeText(range->latest, clock.utcOffsetSeconds) : ""};
}

TEST(MealTime, ClosedOnlyWhenBothWindowsReadZeroZero) {
  struct Case {
    const char* dic;
    bool closed;
  };
  // Zero counts whether it comes as a number, the string "0" or 0.0. The string "00" does not, and
  // an object with none of the four keys is not closed.
  const Case cases[] = {
      {R"({"amStartTime": 0, "amEndTime": 0, "pmStartTime": 0, "pmEndTime": 0})", true},
      {R"({"amStartTime": "0", "amEndTime": 0.0, "pmStartTime": 0, "pmEndTime": "0"})", true},
      {R"({"amStartTime": 0, "amEndTime": 0, "pmStartTime": 1700, "pmEndTime": 2100})", false},
      {R"({"amStartTime": 1030, "amEndTime": 1400, "pmStartTime": 0, "pmEndTime": 0})", false},
      {R"({"amStartTime": "00", "amEndTime": 0, "pmStartTime": 0, "pmEndTime": 0})", false},
      {R"({})", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isClosed(Json::parse(c.dic)), c.closed) << c.dic;
}

TEST(MealTime, WindowDefaultAndPickerFollowTheChosenWindow) {
  struct Case {
    const char* dic;
    Offer offer;
  };
  // A morning end of 0 skips the morning, and the afternoon is chosen. Before a window, the
  // default is its start and the earliest pick is the next five-minute mark after it: both 10:30
  // and 10:32 give 10:35. An unreadable start ("10:30" or 99) still chooses the window but offers
  // nothing. An unreadable end (2460) closes.
  const Case cases[] = {
      {R"({"amStartTime": 1030, "amEndTime": 1400, "pmStartTime": 1700, "pmEndTime": 2100})",
       {"2026-12-15 10:30", "2026-12-15 10:35", "2026-12-15 14:00"}},
      {R"({"amStartTime": 1030, "amEndTime": 0, "pmStartTime": 1700, "pmEndTime": 2100})",
       {"2026-12-15 17:00", "2026-12-15 17:05", "2026-12-15 21:00"}},
      {R"({"amStartTime": "930", "amEndTime": "1130"})", {"2026-12-15 09:30", "2026-12-15 09:35", "2026-12-15 11:30"}},
      {R"({"amStartTime": 1032, "amEndTime": 1400})", {"2026-12-15 10:32", "2026-12-15 10:35", "2026-12-15 14:00"}},
      {R"({"amStartTime": "10:30", "amEndTime": 1400})", {"", "", ""}},
      {R"({"amStartTime": 99, "amEndTime": 1400})", {"", "", ""}},
      // An end that cannot be read is no window still open.
      {R"({"amStartTime": 1030, "amEndTime": 2460})", {"closed", "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(offerAt(c.dic, kClock), c.offer) << c.dic;
  // Only the hours and minutes of the full text are shown, and "" stays "".
  EXPECT_EQ(shownTime("2026-12-15 10:30"), "10:30");
  EXPECT_EQ(shownTime(""), "");
}

TEST(MealTime, OnlyWhatIsStillAheadTodayIsOffered) {
  constexpr const char* kBoth = R"({"amStartTime": 1030, "amEndTime": 1400, "pmStartTime": 1700, "pmEndTime": 2100})";
  constexpr const char* kEveningOnly = R"({"amStartTime": 1030, "amEndTime": 0, "pmStartTime": 1700, "pmEndTime": 2100})";
  constexpr const char* kMorningOnly = R"({"amStartTime": 1030, "amEndTime": 1400, "pmStartTime": 0, "pmEndTime": 0})";
  const Offer closed{"closed", "", ""};
  struct Case {
    const char* what;
    const char* dic;
    MealClock now;
    Offer offer;
  };
  // Inside a window, the default and earliest pick are now rounded up to the next five-minute
  // mark: 11:02:30 gives 11:05, and 18:45:01 gives 18:50. They never pass the window's end: 13:58
  // gives 14:00, and at 13:56 with end 13:58 the answer is 13:58. Reaching a window's end moves on
  // to the next window or closes.
  const Case cases[] = {
      {"before the morning", kBoth, at(9, 0), {"2026-12-15 10:30", "2026-12-15 10:35", "2026-12-15 14:00"}},
      {"at the morning's start", kBoth, at(10, 30), {"2026-12-15 10:30", "2026-12-15 10:35", "2026-12-15 14:00"}},
      {"inside the morning", kBoth, at(11, 2, 30), {"2026-12-15 11:05", "2026-12-15 11:05", "2026-12-15 14:00"}},
      {"on a step inside the morning", kBoth, at(11, 5), {"2026-12-15 11:05", "2026-12-15 11:05", "2026-12-15 14:00"}},
      {"the morning's last minutes", kBoth, at(13, 58), {"2026-12-15 14:00", "2026-12-15 14:00", "2026-12-15 14:00"}},
      {"at the morning's end", kBoth, at(14, 0), {"2026-12-15 17:00", "2026-12-15 17:05", "2026-12-15 21:00"}},
      {"between the windows", kBoth, at(15, 20), {"2026-12-15 17:00", "2026-12-15 17:05", "2026-12-15 21:00"}},
      {"inside the afternoon", kBoth, at(18, 45), {"2026-12-15 18:45", "2026-12-15 18:45", "2026-12-15 21:00"}},
      {"a second past a step", kBoth, at(18, 45, 1), {"2026-12-15 18:50", "2026-12-15 18:50", "2026-12-15 21:00"}},
      {"at the afternoon's end", kBoth, at(21, 0), closed},
      {"late at night", kBoth, at(23, 30), closed},
      {"no morning, before the afternoon", kEveningOnly, at(9, 0),
       {"2026-12-15 17:00", "2026-12-15 17:05", "2026-12-15 21:00"}},
      {"no morning, inside the afternoon", kEveningOnly, at(19, 12),
       {"2026-12-15 19:15", "2026-12-15 19:15", "2026-12-15 21:00"}},
      {"no morning, after the afternoon", kEveningOnly, at(22, 0), closed},
      {"no afternoon, inside the morning", kMorningOnly, at(12, 0),
       {"2026-12-15 12:00", "2026-12-15 12:00", "2026-12-15 14:00"}},
      {"no afternoon, after the morning", kMorningOnly, at(15, 0), closed},
      {"an end between steps is never passed", R"({"amStartTime": 1030, "amEndTime": 1358})", at(13, 56),
       {"2026-12-15 13:58", "2026-12-15 13:58", "2026-12-15 13:58"}},
  };
  for (const auto& c : cases) EXPECT_EQ(offerAt(c.dic, c.now), c.offer) << c.what;
}

TEST(MealTime, TodayIsTheDeviceZonesDate) {
  // 23:30 UTC on the 14th is already the 15th in Shanghai, still the 14th in UTC.
  const int64_t lateUtc = 1797291000;
  const Json start = 1030;
  // The window start is put on the date of the clock's own zone, so one instant gives different
  // dates for offsets of 8 hours and 0.
  EXPECT_EQ(deliveryTimeText(*todayAt(start, {lateUtc, kShanghai}), kShanghai), "2026-12-15 10:30");
  EXPECT_EQ(deliveryTimeText(*todayAt(start, {lateUtc, 0}), 0), "2026-12-14 10:30");
}

TEST(RemarkFilter, CutsLongTextsWithoutQuestionMarksUnlessComposing) {
  const std::string twentyFive = "abcdefghijklmnopqrstuvwxy";
  const std::string emojiAtCut = std::string(19, 'a') + "\xF0\x9F\x8D\x9C" + "bbb";
  struct Case {
    std::string text;
    bool composing;
    const char* language;
    std::string shown;
  };
  // Text whose other characters fit in 20 once question marks are set aside is kept whole, marks
  // included. Otherwise the marks go and the rest is cut to 20, which is why 41 characters of
  // a?b?… give a to t. While composing, only zh-Hans is left uncut.
  const Case cases[] = {
      {"少放辣?", false, "zh-Hans", "少放辣?"},
      {twentyFive, false, "en-US", "abcdefghijklmnopqrst"},
      {twentyFive, true, "en-US", "abcdefghijklmnopqrst"},
      {twentyFive, true, "zh-Hans", twentyFive},
      {twentyFive, false, "zh-Hans", "abcdefghijklmnopqrst"},
      {"a?b?c?d?e?f?g?h?i?j?k?l?m?n?o?p?q?r?s?t?u", false, "en-US", "abcdefghijklmnopqrst"},
      {"??????????????????????少放辣", false, "en-US", "??????????????????????少放辣"},
      {std::string(20, 'x'), false, "en-US", std::string(20, 'x')},
      {emojiAtCut, false, "en-US", std::string(19, 'a')},
  };
  for (const auto& c : cases) EXPECT_EQ(filterRemark(c.text, c.composing, c.language), c.shown) << c.text;
}

// Inputs that pass every check; each submission case changes only one or two of them.
OrderInputs completeOrder() {
  OrderInputs in;
  in.cityId = "1";
  in.areaId = "12";
  in.restaurantId = "31";
  in.fullAddress = "北京朝阳区国贸大厦A座1001";
  in.name = "张三";
  in.mobile = "13800138000";
  in.addressId = "501";
  in.addressCityId = "72";
  in.provinceId = "1";
  in.remark = "";
  in.shownTime = "11:00";
  in.deliveryTime = "2026-12-15 11:00";
  in.goodPrice = "45.5";
  in.freightPrice = "5.5";
  in.packagePrcie = "1";
  in.foodInfoList = Json::parse(R"([{"name": "宫保鸡丁", "num": "3", "price": "12.5", "FoodID": "11"}])");
  return in;
}

TEST(AddressBlock, ShowsTheAddressOnlyWhereThePositionIsNotTheDevicesFixOrAfterAChange) {
  struct Case {
    const char* what;
    std::optional<std::string> fullAddress;
    bool isFromGps;
    bool afterChange;
    bool shown;
  };
  // An address is shown only when it is present and non-empty, and either not the device's fix or
  // chosen by a change.
  const Case cases[] = {
      {"an address", "朝阳区SOHO现代城B座808", false, false, true},
      {"the device's fix", "朝阳区SOHO现代城B座808", true, false, false},
      {"no address", std::nullopt, false, false, false},
      {"an empty address", "", false, false, false},
      {"a change shows the chosen one", "朝阳区SOHO现代城B座808", true, true, true},
      {"a change to an empty one", "", false, true, false},
  };
  for (const auto& c : cases) EXPECT_EQ(showsAddress(c.fullAddress, c.isFromGps, c.afterChange), c.shown) << c.what;
}

TEST(OrderSubmission, ChecksRunInTheScreensOrder) {
  struct Case {
    const char* what;
    void (*change)(OrderInputs&);
    const char* failure;  // "" when the order goes
  };
  // The checks run in this order: the time (absent or empty) first, then any missing field, then
  // the remark's characters. An empty remark passes, but an absent one counts as missing data.
  const Case cases[] = {
      {"complete", [](OrderInputs&) {}, ""},
      {"untouched remark is empty, not absent", [](OrderInputs& in) { in.remark = ""; }, ""},
      {"no time", [](OrderInputs& in) { in.shownTime.reset(); }, "请选择用餐时间"},
      {"empty time wins over missing data",
       [](OrderInputs& in) {
         in.shownTime = "";
         in.mobile.reset();
       },
       "请选择用餐时间"},
      {"absent remark", [](OrderInputs& in) { in.remark.reset(); }, "提交数据有误,请检查"},
      {"no city", [](OrderInputs& in) { in.cityId.clear(); }, "提交数据有误,请检查"},
      {"no mobile", [](OrderInputs& in) { in.mobile = ""; }, "提交数据有误,请检查"},
      {"no fee", [](OrderInputs& in) { in.packagePrcie.reset(); }, "提交数据有误,请检查"},
      {"address without id", [](OrderInputs& in) { in.addressId.reset(); }, "提交数据有误,请检查"},
      {"address without city", [](OrderInputs& in) { in.addressCityId = ""; }, "提交数据有误,请检查"},
      {"address without name", [](OrderInputs& in) { in.name.reset(); }, "提交数据有误,请检查"},
      {"emoji remark", [](OrderInputs& in) { in.remark = "辣\xF0\x9F\x98\x80"; }, "备注输入非法字符请检查!"},
      {"missing data wins over emoji",
       [](OrderInputs& in) {
         in.remark = "\xF0\x9F\x98\x80";
         in.goodPrice.reset();
       },
       "提交数据有误,请检查"},
  };
  for (const auto& c : cases) {
    OrderInputs in = completeOrder();
    c.change(in);
    // value_or("") turns "no failure" into the "" that the passing cases expect.
    EXPECT_EQ(validationFailure(in).value_or(""), c.failure) << c.what;
  }
}

TEST(OrderSubmission, TheBodyCarriesEveryFieldAsText) {
  OrderInputs in = completeOrder();
  in.remark = "少放辣?";
  // Every value is text, and Gender, Invoice and Card are fixed. Each dish becomes FoodID,
  // Quantity, an empty Remark, foodName and price, in that order as dumped.
  EXPECT_EQ(orderParams(in).dump(),
            R"({"CityID":"1","AreaID":"12","addressId":"501","provinceId":"1","citySrcId":"72","RestaurantID":"31",)"
            R"("Linkman":"张三","Gender":"1","Address":"北京朝阳区国贸大厦A座1001","Mobile":"13800138000",)"
            R"("Invoice":"qz","Remark":"少放辣?","Subtotal":"45.5","DeliveryCost":"5.5",)"
            R"("DeliveryTime":"2026-12-15 11:00","PackagingCost":"1","Card":"",)"
            R"("OrderFoodItems":[{"FoodID":"11","Quantity":"3","Remark":"","foodName":"宫保鸡丁","price":"12.5"}]})");
  // An absent province becomes "" rather than dropping the key.
  in.provinceId.reset();
  EXPECT_EQ(orderParams(in)["provinceId"], "");

  // At most five characters are kept, and the four-byte character counts as two. ab plus it plus x
  // fills five. After abcd only one place is left, so it is dropped whole.
  const std::pair<const char*, const char*> names[] = {
      {"欧阳娜娜", "欧阳娜娜"}, {"欧阳娜娜娜", "欧阳娜娜娜"}, {"欧阳娜娜娜娜", "欧阳娜娜娜"},
      {"ab\xF0\x9F\x98\x80xyz", "ab\xF0\x9F\x98\x80x"}, {"abcd\xF0\x9F\x98\x80", "abcd"}};
  for (const auto& [name, linkman] : names) EXPECT_EQ(linkmanOf(name), linkman) << name;
}

TEST(OrderSubmission, PricingReplyGivesDishLinesAndFees) {
  const Json dic = Json::parse(R"({"foodItemForAccountList": [{"foodName": "宫保鸡丁", "foodQuantity": 3,
      "foodPrice": 12.5, "foodId": 11}, {"foodName": "米饭"}], "goodPrice": 45.5, "freightPrice": "5.5",
      "packagePrcie": 0.0, "orderPrice": null})");
  // foodQuantity, foodPrice and foodId become the text fields num, price and FoodID. A dish
  // missing them gets "" for each.
  EXPECT_EQ(foodInfoList(dic).dump(),
            R"([{"name":"宫保鸡丁","num":"3","price":"12.5","FoodID":"11"},)"
            R"({"name":"米饭","num":"","price":"","FoodID":""}])");
  // A number and a string read the same, 0.0 reads as "0", and null gives no text.
  EXPECT_EQ(feeText(dic, "goodPrice"), "45.5");
  EXPECT_EQ(feeText(dic, "freightPrice"), "5.5");
  EXPECT_EQ(feeText(dic, "packagePrcie"), "0");
  EXPECT_FALSE(feeText(dic, "orderPrice"));
  // A list that is not an array gives no dishes.
  EXPECT_TRUE(foodInfoList(Json::parse(R"({"foodItemForAccountList": {}})")).empty());
}

TEST(OrderSubmission, AZeroCodeIsAPlacedOrderWhateverTheResult) {
  struct Case {
    const char* reply;
    bool created;
  };
  // Code 0 as a number, the string "0" or 0.0 means placed, whatever result holds or whether it is
  // present. An absent, null, empty or nonzero code, or a reply that is not an object, does not.
  const Case cases[] = {
      {R"({"code": 0, "result": {"serialNo": "T1"}})", true},
      {R"({"code": "0", "result": {}})", true},
      {R"({"code": 0.0, "result": {}})", true},
      {R"({})", false},
      {R"({"result": {"serialNo": "T1"}})", false},
      {R"({"code": null, "result": {}})", false},
      {R"({"code": "", "result": {}})", false},
      {R"({"code": 1, "result": {}})", false},
      {R"({"code": 0})", true},
      {R"({"code": 0, "result": "ok"})", true},
      {R"([0])", false},
  };
  for (const auto& c : cases) {
    const Json reply = Json::parse(c.reply);
    EXPECT_EQ(orderCreated(&reply), c.created) << c.reply;
  }
  // No reply at all is never a placed order.
  EXPECT_FALSE(orderCreated(nullptr));
}

}  // namespace
}  // namespace mirevo::testing
