#pragma once

#include <memory>
#include <string>

#include "Classes/Address/AddressManager.h"
#include "Classes/Takeaway/ChooseEatTimeViewController.h"
#include "Classes/Takeaway/TakeOrderVC.h"
#include "Classes/Takeaway/TakewayModel.h"
#include "platform/sys/TimeZone.h"
#include "Classes/Takeaway/TakeOrderDataManage.h"
#include "platform/ui/DatePicker.h"
#include "tests/Classes/Order/OrderTestSupport.h"
#include "tests/gateway/sample/TakeawayService.h"
#include "tests/support/DeviceDay.h"

namespace mirevo::testing {

// The application against the sample world, delivering to 国贸, with the
// takeaway screens pushed on the home tab's stack.
class TakeawayScreenTest : public OrderScreenTest {
 protected:
  void SetUp() override {
    if (const char* zone = timeZone()) sys::Settings::overrideForTesting("TIME_ZONE", zone);
    // Before the launch nothing waits on the clock, so the day can move on
    // to the chosen time at once.
    moveClockToNextMinuteOfDay(startMinute());
    OrderScreenTest::SetUp();
  }
  // The device's time of day when the test starts, in minutes after
  // midnight: 09:00, before both windows of the sample restaurants.
  virtual int startMinute() const { return 9 * 60; }
  // The device's zone; none keeps the built-in one.
  virtual const char* timeZone() const { return nullptr; }

  // A restaurant of the sample list as the home floor makes it.
  static std::shared_ptr<TakewayModel> restaurant(int id, const char* name = "川味小馆") {
    auto model = TakewayModel::initModelWithJsonDictionary(Json{{"restaurantID", id}, {"name", name}});
    model->cityId = "1";
    model->areaId = "12";
    model->freightPrice = 5.5;
    model->delayTime = 30;
    return model;
  }

  // The delivery address the checkout reads, as the address book gives it.
  static void deliverTo(const char* name = "张三") {
    AddressManager::sharedAddressManager().saveCurrentAddressWithModel(AddressModel::initWithJsonDictionary(
        Json{{"id", "501"}, {"name", name}, {"mobile", "13912345678"}, {"fullAddress", "北京朝阳区国贸大厦A座1001"},
             {"provinceId", 1}, {"cityId", "72"}, {"longitude", "116.460556"}, {"latitude", "39.908823"}}));
    AddressManager::sharedAddressManager().isFromGps = false;
  }

  std::shared_ptr<TakeOrderVC> openMenu(int id, const char* name = "川味小馆") {
    auto menu = std::make_shared<TakeOrderVC>();
    menu->takewayModel = restaurant(id, name);
    push(menu);
    loadingEnds();
    return menu;
  }

  // The checkout as the menu opens it, over a pricing reply of the sample
  // gateway for two dishes.
  std::shared_ptr<ChooseEatTimeViewController> openCheckout(int id, const char* name = "川味小馆") {
    const size_t before = calls("ovrameishi/order/account").size();
    std::optional<Json> priced;
    TakeOrderDataManage::sharedTakeOrderDataManage().takeOrderCommit(
        Json::parse(R"([{"foodId":11,"quantity":3,"price":12.5,"subFoodId":2},{"foodId":12,"quantity":1,"price":8,"subFoodId":0}])"),
        *restaurant(id, name), [&](const auto&, const auto&, const auto& payload) { priced = payload.value_or(Json()); });
    EXPECT_TRUE(answered("ovrameishi/order/account", before + 1));
    EXPECT_TRUE(driver.waitFor([&] { return priced.has_value(); }));
    auto checkout = std::make_shared<ChooseEatTimeViewController>();
    checkout->orderDic = priced.value_or(Json());
    checkout->model = restaurant(id, name);
    push(checkout);
    return checkout;
  }

  // Today in the device's zone, as the order's delivery time begins.
  static std::string today() { return sys::dayText(sys::wallSeconds(), sys::TimeZone::device()); }
  static std::string shownTime(const std::shared_ptr<ui::DatePicker>& picker, sys::WallTime at) {
    (void)picker;
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
    return sys::minuteText(seconds, sys::TimeZone::device()).substr(11);
  }
  // The takeaway orders the sample account's order book holds.
  std::vector<Json> takeawayOrders() {
    std::vector<Json> out;
    peers.world.locked([&](Json& world) {
      for (const auto& entry : world["orders"][sample::kAccountPin]) {
        if (entry.value("specialServiceTag", "") == "vexo_wm" && entry.contains("deliveryTime")) {
          out.push_back(entry);
        }
      }
    });
    return out;
  }
  // The order records the sample collector received.
  std::vector<Json> orderRecords() const {
    std::vector<Json> out;
    for (const auto& upload : peers.collector.uploads()) {
      for (const auto& record : upload.records()) {
        if (record.value("type", "") == "4") out.push_back(record);
      }
    }
    return out;
  }
  std::string mealTime() const {
    auto label = std::dynamic_pointer_cast<ui::Label>(driver.findByTag(ChooseEatTimeViewController::kMealTimeTag));
    return label ? label->text() : "<none>";
  }
};

}  // namespace mirevo::testing
