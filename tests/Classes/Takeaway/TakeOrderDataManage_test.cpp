// The takeaway order manager against the sample gateway: what the menu and
// pricing calls send and what their completions hand on.
#include "Classes/Takeaway/TakeOrderDataManage.h"

#include <gtest/gtest.h>

#include "tests/Classes/Takeaway/TakeawayTestSupport.h"

namespace mirevo::testing {
namespace {

class TakeawayCalls : public TakeawayScreenTest {
 protected:
  // `called` tells "the completion ran with all three parts empty" apart from "it has not run
  // yet".
  struct Outcome {
    bool called = false;
    std::optional<sys::Error> error;
    std::optional<std::string> message;
    std::optional<Json> payload;
  };
  // The lambda captures `outcome` by reference, so the Outcome must outlive the request. Each call
  // overwrites every field at once.
  TakeOrderDataManage::Completion recordInto(Outcome& outcome) {
    return [&outcome](const auto& error, const auto& message, const auto& payload) {
      outcome = {true, error, message, payload};
    };
  }
  // Waits through the test driver until the completion has run. The result is false if it never
  // does.
  bool arrives(const Outcome& outcome) { return driver.waitFor([&] { return outcome.called; }); }
};

TEST_F(TakeawayCalls, MenuArrivesAsTheCategoryListOrTheServersMessage) {
  auto& manager = TakeOrderDataManage::sharedTakeOrderDataManage();
  Outcome menu;
  manager.getFoodList(*restaurant(sample::kOpenRestaurantId), recordInto(menu));
  ASSERT_TRUE(arrives(menu));
  EXPECT_FALSE(menu.error);
  ASSERT_TRUE(menu.payload && menu.payload->is_array());
  EXPECT_EQ((*menu.payload)[0]["name"], "招牌");
  // Ids go out as numbers in the order cityId, areaId, restaurantId, and the request is a GET.
  EXPECT_EQ(bodies("ovrameishi/address/foodlist").back().dump(), R"({"cityId":1,"areaId":12,"restaurantId":3001})");
  EXPECT_EQ(calls("ovrameishi/address/foodlist").back().raw.method, "GET");

  // An empty menu is not an error: the completion gets the server's message, with no error and no
  // payload.
  Outcome empty;
  manager.getFoodList(*restaurant(sample::kEmptyMenuRestaurantId), recordInto(empty));
  ASSERT_TRUE(arrives(empty));
  EXPECT_FALSE(empty.error);
  EXPECT_EQ(empty.message, sample::kEmptyMenuMessage);
  EXPECT_FALSE(empty.payload);

  // With the server answering code 1, the completion again gets a message and no error, which is
  // the same shape as an empty menu.
  injectTakeawayFault(peers, "ovrameishi/address/foodlist", TakeawayFault::CodeOne);
  Outcome refused;
  manager.getFoodList(*restaurant(sample::kOpenRestaurantId), recordInto(refused));
  ASSERT_TRUE(arrives(refused));
  EXPECT_FALSE(refused.error);
  EXPECT_EQ(refused.message, "服务繁忙，请稍后再试");
  EXPECT_FALSE(refused.payload);
}

TEST_F(TakeawayCalls, PricingSendsTheFeeAsHeldAndHandsOnTheResult) {
  const Json dishes = Json::parse(R"([{"foodId":11,"quantity":3,"price":12.5,"subFoodId":2},
                                      {"foodId":12,"quantity":1,"price":8,"subFoodId":0}])");
  Outcome priced;
  TakeOrderDataManage::sharedTakeOrderDataManage().takeOrderCommit(dishes, *restaurant(sample::kOpenRestaurantId),
                                                                  recordInto(priced));
  ASSERT_TRUE(arrives(priced));
  const Json sent = bodies("ovrameishi/order/account").back();
  // 5.5 is the sample restaurant's fee. It is sent as the same number, not rounded.
  EXPECT_EQ(sent["freightPrice"], 5.5) << "5.5 stays 5.5";
  EXPECT_EQ(sent["delayTime"], 30.0);
  // The dish list goes out unchanged.
  EXPECT_EQ(sent["foodItemList"], dishes);
  ASSERT_TRUE(priced.payload && priced.payload->is_object());
  // 45.5 is 3 × 12.5 + 1 × 8.
  EXPECT_EQ((*priced.payload)["goodPrice"], 45.5);
  EXPECT_EQ((*priced.payload)["amStartTime"], 1030);
}

TEST_F(TakeawayCalls, ATransportFailureHandsOnTheErrorWithoutMessage) {
  // Pointing the gateway at port 1 on the loopback address makes the request fail at the
  // transport. The completion then gets only the error.
  sys::Settings::overrideForTesting("PRODUCT_GATEWAY_URL", "http://127.0.0.1:1/client?functionId=");
  Outcome lost;
  TakeOrderDataManage::sharedTakeOrderDataManage().getFoodList(*restaurant(sample::kOpenRestaurantId),
                                                               recordInto(lost));
  ASSERT_TRUE(driver.waitFor([&] { return lost.called; }));
  EXPECT_TRUE(lost.error);
  EXPECT_FALSE(lost.message);
  EXPECT_FALSE(lost.payload);
}

}  // namespace
}  // namespace mirevo::testing
