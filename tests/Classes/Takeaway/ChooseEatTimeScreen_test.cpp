// The takeaway checkout over the sample gateway's pricing: closed
// restaurants, the afternoon window, failed and repeated orders, and a
// network loss that keeps what the user chose.
#include <gtest/gtest.h>

#include "Classes/Address/AddressNotifications.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/Settlement/SubmitOrderSuccessVC.h"
#include "tests/Classes/Takeaway/TakeawayTestSupport.h"
#include "tests/support/PassingMessages.h"

namespace mirevo::testing {
namespace {

class TakeawayCheckout : public TakeawayScreenTest {
 protected:
  void SetUp() override {
    TakeawayScreenTest::SetUp();
    signInAsSample();
    deliverTo();
  }
  size_t orders() const { return calls("ovrameishi/order/create").size(); }
  static void network(const char* status) {
    sys::NotificationCenter::defaultCenter().post(kNetStatusChangeNotification, std::string(status));
  }
};

TEST_F(TakeawayCheckout, AClosedRestaurantOffersNoTimeAndTakesNoOrder) {
  auto checkout = openCheckout(sample::kClosedRestaurantId, "日式拉面");
  EXPECT_TRUE(checkout->canNoOrder);
  EXPECT_EQ(mealTime(), ChooseEatTimeViewController::kClosedText);
  ASSERT_EQ(run("row 2 0"), "ok");
  EXPECT_FALSE(driver.find<ui::DatePicker>()) << "no picker while closed";
  PassingMessages shown;
  ASSERT_EQ(run("tap 提交订单"), "ok");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(orders(), 0u);
  EXPECT_EQ(shown.take(), std::vector<std::string>{}) << "no dialog either";
}

TEST_F(TakeawayCheckout, WithoutAMorningWindowTheAfternoonOneIsOffered) {
  openCheckout(sample::kEveningRestaurantId, "粤式茶餐厅");
  EXPECT_EQ(mealTime(), "17:00");
  ASSERT_EQ(run("row 2 0"), "ok");
  auto picker = driver.find<ui::DatePicker>();
  ASSERT_TRUE(picker);
  EXPECT_EQ(shownTime(picker, *picker->minimumDate), "17:05");
  EXPECT_EQ(shownTime(picker, *picker->maximumDate), "21:00");
  ASSERT_EQ(run("date 16:00"), "date: 17:05, the earliest it offers");
  EXPECT_EQ(shownTime(picker, picker->date()), "17:05") << "nothing before the earliest";
  ASSERT_EQ(run("tap Done"), "ok");
  EXPECT_EQ(mealTime(), "17:05");
  // The untouched remark goes as the empty text.
  ASSERT_EQ(run("tap 提交订单"), "ok");
  ASSERT_TRUE(answeredAfter("ovrameishi/order/create", 0));
  const Json sent = bodies("ovrameishi/order/create").back();
  EXPECT_EQ(sent["DeliveryTime"], today() + " 17:05");
  EXPECT_EQ(sent["Remark"], "");
}

// The checkout at one time of the day: the meal time it offers never lies
// behind the clock, and once the day's windows are over it offers none.
struct HourCase {
  const char* what;
  int restaurant;
  int hour;
  int minute;
  const char* shown;     // the meal-time row
  const char* earliest;  // "" when the picker does not open
  const char* latest;
};

// The case's name stands for it in the test's name and messages.
void PrintTo(const HourCase& c, std::ostream* out) { *out << c.what; }

class TakeawayCheckoutHours : public TakeawayCheckout, public ::testing::WithParamInterface<HourCase> {
 protected:
  int startMinute() const override { return GetParam().hour * 60 + GetParam().minute; }
};

TEST_P(TakeawayCheckoutHours, OffersNoMealTimeBehindTheClock) {
  const HourCase& c = GetParam();
  auto checkout = openCheckout(c.restaurant);
  EXPECT_EQ(mealTime(), c.shown);
  ASSERT_EQ(run("row 2 0"), "ok");
  auto picker = driver.find<ui::DatePicker>();
  if (*c.earliest) {
    ASSERT_TRUE(picker);
    EXPECT_EQ(shownTime(picker, *picker->minimumDate), c.earliest);
    EXPECT_EQ(shownTime(picker, picker->date()), c.earliest);
    EXPECT_EQ(shownTime(picker, *picker->maximumDate), c.latest);
    ASSERT_EQ(run("tap Cancel"), "ok");
  } else {
    EXPECT_FALSE(picker);
  }
  const size_t before = orders();
  PassingMessages shown;
  ASSERT_EQ(run("tap 提交订单"), "ok");
  if (*c.earliest) {
    ASSERT_TRUE(answeredAfter("ovrameishi/order/create", before));
    EXPECT_EQ(bodies("ovrameishi/order/create").back()["DeliveryTime"], today() + " " + c.shown);
  } else {
    ASSERT_TRUE(driver.waitForRest());
    EXPECT_EQ(orders(), before);
    EXPECT_EQ(shown.take(), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(
    DayHours, TakeawayCheckoutHours,
    ::testing::Values(
        HourCase{"BeforeTheMorning", sample::kOpenRestaurantId, 9, 0, "10:30", "10:35", "14:00"},
        HourCase{"InsideTheMorning", sample::kOpenRestaurantId, 11, 2, "11:05", "11:05", "14:00"},
        HourCase{"BetweenTheWindows", sample::kOpenRestaurantId, 15, 20, "17:00", "17:05", "21:00"},
        HourCase{"InsideTheAfternoon", sample::kOpenRestaurantId, 18, 43, "18:45", "18:45", "21:00"},
        HourCase{"AfterBothWindows", sample::kOpenRestaurantId, 21, 30, ChooseEatTimeViewController::kClosedText, "",
                 ""},
        HourCase{"NoMorningInsideTheAfternoon", sample::kEveningRestaurantId, 19, 12, "19:15", "19:15", "21:00"},
        HourCase{"NoMorningAfterTheAfternoon", sample::kEveningRestaurantId, 22, 0,
                 ChooseEatTimeViewController::kClosedText, "", ""}),
    [](const ::testing::TestParamInfo<HourCase>& info) { return std::string(info.param.what); });

// The checkout left open while the clock runs on: at submission the meal
// time is chosen again, so a time already gone is never sent.
struct LateCase {
  const char* what;
  int restaurant;
  int openAt;        // minute of the day the checkout opens
  const char* pick;  // the time picked then ("" keeps the default)
  int submitAt;      // minute of the day of the first tap
  const char* shown; // the meal-time row after it
  bool gone;         // the first tap finds the time gone
};

void PrintTo(const LateCase& c, std::ostream* out) { *out << c.what; }

class TakeawayCheckoutLeftOpen : public TakeawayCheckout, public ::testing::WithParamInterface<LateCase> {
 protected:
  int startMinute() const override { return GetParam().openAt; }
  bool orderPlaced() const { return std::dynamic_pointer_cast<SubmitOrderSuccessVC>(top()) != nullptr; }
};

TEST_P(TakeawayCheckoutLeftOpen, SendsNoMealTimeAlreadyGone) {
  const LateCase& c = GetParam();
  auto checkout = openCheckout(c.restaurant);
  if (*c.pick) {
    ASSERT_EQ(run("row 2 0"), "ok");
    ASSERT_EQ(run(std::string("date ") + c.pick), "ok");
    ASSERT_EQ(run("tap Done"), "ok");
    ASSERT_EQ(mealTime(), c.pick);
  }
  moveClockToNextMinuteOfDay(c.submitAt);
  const size_t before = orders();

  // Quick taps: a time still ahead goes once; a time gone goes not at all,
  // and the row shows the meal time chosen afresh.
  ASSERT_EQ(run("tap 提交订单"), "ok");
  run("tap 提交订单");
  if (c.gone) {
    EXPECT_EQ(message(), "请选择用餐时间");
    EXPECT_EQ(mealTime(), c.shown);
    EXPECT_FALSE(checkout->submitButton()->isSelected()) << "no order under way";
    EXPECT_FALSE(checkout->isSubmittingOrder);
    if (checkout->canNoOrder) {
      EXPECT_EQ(orders(), before);
      return;
    }
    // The time shown now is the one the next tap sends.
    driver.advance(3);
    ASSERT_EQ(run("tap 提交订单"), "ok");
  }
  ASSERT_TRUE(waitFor([&] { return orderPlaced(); }, 10)) << message();
  EXPECT_EQ(orders(), before + 1);
  EXPECT_EQ(bodies("ovrameishi/order/create").back()["DeliveryTime"], today() + " " + c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    ClockRunsOn, TakeawayCheckoutLeftOpen,
    ::testing::Values(
        LateCase{"TheDefaultStillAhead", sample::kOpenRestaurantId, 9 * 60, "", 10 * 60 + 29, "10:30", false},
        LateCase{"TheDefaultGone", sample::kOpenRestaurantId, 9 * 60, "", 10 * 60 + 31, "10:35", true},
        LateCase{"APickStillAhead", sample::kOpenRestaurantId, 11 * 60 + 2, "12:30", 12 * 60 + 29, "12:30", false},
        LateCase{"APickGone", sample::kOpenRestaurantId, 11 * 60 + 2, "12:30", 12 * 60 + 31, "12:35", true},
        LateCase{"TheMorningOver", sample::kOpenRestaurantId, 9 * 60, "13:30", 14 * 60 + 10, "17:00", true},
        LateCase{"TheAfternoonDefaultGone", sample::kEveningRestaurantId, 9 * 60, "", 17 * 60 + 2, "17:05", true},
        LateCase{"TheDayOver", sample::kOpenRestaurantId, 15 * 60, "20:00", 21 * 60 + 30,
                 ChooseEatTimeViewController::kClosedText, true}),
    [](const ::testing::TestParamInfo<LateCase>& info) { return std::string(info.param.what); });

// A device far east of UTC: the picker's wheel, its choice and the order
// all read the device's time of day.
class TakeawayCheckoutFarFromUtc : public TakeawayCheckout {
 protected:
  const char* timeZone() const override { return "Pacific/Kiritimati"; }
};

TEST_F(TakeawayCheckoutFarFromUtc, ThePickerShowsAndSetsTheDevicesTime) {
  ASSERT_TRUE(sys::TimeZone::device().isKnown());
  ASSERT_EQ(sys::TimeZone::device().offsetAt(sys::wallSeconds()), 14 * 3600);
  openCheckout(sample::kOpenRestaurantId);
  EXPECT_EQ(mealTime(), "10:30");
  ASSERT_EQ(run("row 2 0"), "ok");
  auto picker = driver.find<ui::DatePicker>();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->formattedDate(), "10:35");
  ASSERT_EQ(run("date 12:00"), "ok");
  EXPECT_EQ(picker->formattedDate(), "12:00");
  ASSERT_EQ(run("tap Done"), "ok");
  EXPECT_EQ(mealTime(), "12:00");
  const size_t before = orders();
  ASSERT_EQ(run("tap 提交订单"), "ok");
  ASSERT_TRUE(answeredAfter("ovrameishi/order/create", before));
  EXPECT_EQ(bodies("ovrameishi/order/create").back()["DeliveryTime"], today() + " 12:00");
}

TEST_F(TakeawayCheckout, OnlyAPlacedOrderEndsTheCheckout) {
  PassingMessages shown;
  auto checkout = openCheckout(sample::kOpenRestaurantId);
  struct Case {
    TakeawayFault fault;
    const char* what;
  };
  const Case failures[] = {{TakeawayFault::CodeOne, "code 1"},
                           {TakeawayFault::EmptyBody, "{}"},
                           {TakeawayFault::NoCode, "no code"}};
  for (const auto& c : failures) {
    injectTakeawayFault(peers, "ovrameishi/order/create", c.fault);
    const size_t before = orders();
    ASSERT_EQ(run("tap 提交订单"), "ok") << c.what;
    ASSERT_TRUE(answeredAfter("ovrameishi/order/create", before)) << c.what;
    EXPECT_EQ(shown.take(), std::vector<std::string>{"提交订单失败"}) << c.what;
    EXPECT_FALSE(checkout->submitButton()->isSelected()) << c.what;
    EXPECT_FALSE(checkout->isSubmittingOrder) << c.what;
    EXPECT_EQ(top(), checkout) << c.what;
    ASSERT_TRUE(driver.waitForRest()) << "the message goes";
  }

  // Quick taps while the order is under way send it once.
  peers.productGateway.hold("ovrameishi/order/create");
  const size_t before = orders();
  ASSERT_EQ(run("tap 提交订单"), "ok");
  ASSERT_EQ(run("tap 提交订单"), "ok");
  ASSERT_TRUE(repliesWaiting("ovrameishi/order/create", 1));
  peers.productGateway.release("ovrameishi/order/create");
  ASSERT_TRUE(driver.waitForRest());
  ASSERT_TRUE(std::dynamic_pointer_cast<SubmitOrderSuccessVC>(top()));
  EXPECT_EQ(orders(), before + 1);
  EXPECT_EQ(shown.take(), std::vector<std::string>{"提交订单成功"});

  // Back from the success page the checkout is done: no second order.
  homeStack()->popViewControllerAnimated(false);
  driver.settle();
  ASSERT_EQ(top(), checkout);
  EXPECT_FALSE(checkout->submitButton()->isEnabled());
  run("tap 提交订单");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(orders(), before + 1);
}

TEST_F(TakeawayCheckout, AZeroCodeAloneIsAPlacedOrderAndTheCheckoutSendsNoOther) {
  auto checkout = openCheckout(sample::kOpenRestaurantId);
  injectTakeawayFault(peers, "ovrameishi/order/create", TakeawayFault::BareCode);
  PassingMessages shown;
  ASSERT_EQ(run("tap 提交订单"), "ok");
  ASSERT_TRUE(answeredAfter("ovrameishi/order/create", 0));
  EXPECT_TRUE(std::dynamic_pointer_cast<SubmitOrderSuccessVC>(top()));
  EXPECT_EQ(shown.take(), std::vector<std::string>{"提交订单成功"});
  EXPECT_EQ(takeawayOrders().size(), 1u);
  ASSERT_TRUE(driver.waitFor([&] { return !orderRecords().empty(); }));
  EXPECT_EQ(orderRecords().back().value("sale_ord_id", ""), "") << "no serial number came";
  EXPECT_EQ(orderRecords().back().value("order_total_fee", ""), "45.5");

  ASSERT_TRUE(driver.waitForRest()) << "the message goes";
  homeStack()->popViewControllerAnimated(false);
  driver.settle();
  ASSERT_EQ(top(), checkout);
  run("tap 提交订单");
  run("tap 提交订单");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(orders(), 1u);
  EXPECT_EQ(takeawayOrders().size(), 1u);
}

// A saved address is current, but the user's position is the device's fix
// (as a channel tap made while logged out leaves it): the block asks for an
// address, so no order goes to the one behind it until one is shown.
TEST_F(TakeawayCheckout, AnAddressBehindTheReminderTakesNoOrderUntilShown) {
  AddressManager::sharedAddressManager().isFromGps = true;
  auto checkout = openCheckout(sample::kOpenRestaurantId);
  ASSERT_TRUE(checkout->currentModel) << "an address is current";
  const auto reminder = driver.findByText("请选择地址");
  ASSERT_TRUE(reminder && ui::Driver::isVisible(*reminder)) << driver.dump();
  EXPECT_FALSE(driver.findByText("北京朝阳区国贸大厦A座1001"));

  ASSERT_EQ(run("tap 提交订单"), "ok");
  EXPECT_EQ(message(), "提交数据有误,请检查");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(orders(), 0u);
  EXPECT_EQ(top(), checkout);
  dialogGone();

  // The address list's choice reaches the checkout: shown, it is where the order goes.
  deliverTo("李四");
  sys::NotificationCenter::defaultCenter().post(kUpdateAddressNotification);
  // The home below reloads for the new address under its loading look.
  ASSERT_TRUE(driver.waitForRest());
  dialogGone();
  EXPECT_FALSE(ui::Driver::isVisible(*reminder));
  ASSERT_TRUE(driver.findByText("李四 13912345678")) << driver.dump();
  ASSERT_EQ(run("tap 提交订单"), "ok");
  ASSERT_TRUE(answeredAfter("ovrameishi/order/create", 0));
  EXPECT_EQ(bodies("ovrameishi/order/create").back()["Linkman"], "李四");
  EXPECT_EQ(bodies("ovrameishi/order/create").back()["Address"], "北京朝阳区国贸大厦A座1001");
}

// The order takes a receiver's name of six characters or more as its first
// five: the row shows the receiver as the order names it.
TEST_F(TakeawayCheckout, TheRowShowsTheReceiverAsTheOrderNamesIt) {
  deliverTo("王五长长长长");
  openCheckout(sample::kOpenRestaurantId);
  EXPECT_FALSE(driver.findByText("王五长长长长  13912345678"));
  ASSERT_TRUE(driver.findByText("王五长长长  13912345678")) << driver.dump();
  ASSERT_EQ(run("tap 提交订单"), "ok");
  ASSERT_TRUE(answeredAfter("ovrameishi/order/create", 0));
  EXPECT_EQ(bodies("ovrameishi/order/create").back()["Linkman"], "王五长长长");
}

TEST_F(TakeawayCheckout, MissingDataStopsTheOrderBeforeItIsSent) {
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* failure;
  };
  const Case cases[] = {
      {"an address without id",
       [] {
         AddressManager::sharedAddressManager().saveCurrentAddressWithModel(AddressModel::initWithJsonDictionary(
             Json{{"name", "张三"}, {"mobile", "13912345678"}, {"fullAddress", "国贸大厦"}, {"cityId", "72"}}));
       },
       "提交数据有误,请检查"},
      {"a six-character name goes cut", [] { deliverTo("欧阳娜娜娜娜"); }, ""},
  };
  for (const auto& c : cases) {
    c.change();
    auto checkout = openCheckout(sample::kOpenRestaurantId);
    const size_t before = orders();
    ASSERT_EQ(run("tap 提交订单"), "ok") << c.what;
    if (*c.failure) {
      EXPECT_EQ(message(), c.failure) << c.what;
      ASSERT_TRUE(driver.waitForRest());
      EXPECT_EQ(orders(), before) << c.what;
    } else {
      ASSERT_TRUE(answeredAfter("ovrameishi/order/create", before)) << c.what;
      EXPECT_EQ(bodies("ovrameishi/order/create").back()["Linkman"], "欧阳娜娜娜") << c.what;
    }
    homeStack()->popToRootViewControllerAnimated(false);
    driver.advance(3);
  }
}

TEST_F(TakeawayCheckout, ANetworkLossKeepsTheChosenTimeAndRemark) {
  auto checkout = openCheckout(sample::kOpenRestaurantId);
  ASSERT_EQ(run("row 2 0"), "ok");
  ASSERT_EQ(run("date 12:30"), "ok");
  ASSERT_EQ(run("tap Done"), "ok");
  ASSERT_EQ(run("type #5601 不要香菜"), "ok");
  ASSERT_EQ(run("return"), "ok");
  network("fail");
  driver.advance(1);
  EXPECT_TRUE(driver.find<OutNetBgView>() && ui::Driver::isVisible(*driver.find<OutNetBgView>()));
  network("work");
  driver.advance(1);
  EXPECT_EQ(mealTime(), "12:30");
  EXPECT_EQ(checkout->remark(), "不要香菜");
  auto field = std::dynamic_pointer_cast<ui::TextField>(driver.findByTag(ChooseEatTimeViewController::kRemarkTag));
  ASSERT_TRUE(field);
  EXPECT_EQ(field->text(), "不要香菜");
}

TEST_F(TakeawayCheckout, TheRemarkRefusesEmojiAndCutsLongTexts) {
  auto checkout = openCheckout(sample::kOpenRestaurantId);
  ASSERT_EQ(run("type #5601 abc"), "ok");
  run("type #5601 \xF0\x9F\x98\x80");
  EXPECT_EQ(checkout->remark(), "abc");
  run("type #5601 defghijklmnopqrstuvw?xyz");
  EXPECT_EQ(checkout->remark(), "abcdefghijklmnopqrst");
}

}  // namespace
}  // namespace mirevo::testing
