// A first-time shopper's takeaway order, walked at the prompt from a fresh
// data folder: the takeaway channel browsed before signing in, the sign-in
// asked for by the add button, an address chosen over the home, and the
// order placed from the home's restaurant row. The checkout must show where
// the food goes, and the order must go there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/InProcessApplication.h"
#include "tests/gateway/sample/SampleWorld.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::testing {
namespace {


// The takeaway orders the sample account's order book holds.
std::vector<Json> takeawayOrders(SamplePeers& peers) {
  std::vector<Json> out;
  peers.world.locked([&](Json& world) {
    for (const auto& entry : world["orders"][sample::kAccountPin]) {
      if (entry.value("specialServiceTag", "") == "vexo_wm") out.push_back(entry);
    }
  });
  return out;
}

// While the restaurants serve.
constexpr int kLunchMinute = 10 * 60;

TEST(FirstTakeawayOrder, AShopperWhoSignsInOnTheWayOrdersToTheAddressChosenAndShown) {
  SamplePeers peers;
  InProcessApplication application(testDataDirectory() / "first-takeaway", peers,
                                   Start{.tutorialSeen = false, .minuteOfDay = kLunchMinute});
  std::vector<Step> steps;
  // The tutorial, the takeaway channel logged out, a dish whose add button
  // asks for the sign-in; then 家 in the chooser over the home, and two
  // dishes of the home's first restaurant to its checkout.
  walkRoad(application,
           {"scroll 320 0", "scroll 320 0", "tap @learn_start", "tap %cate", "row 0 0", "row 0 0",
            "tap %plus 0", "type #5666 13912345678", "tap 获取验证码", "type #5667 246810", "tap 确认",
            "row 0 2", "tap #1200", "tap %plus 0", "tap %plus 3", "tap 去结算", "dump"},
           steps);
  const std::string& checkout = steps.back().shown;
  EXPECT_EQ(checkout.find("\"请选择地址\""), std::string::npos) << transcriptOf(steps);
  EXPECT_NE(checkout.find("\"朝阳区SOHO现代城B座808\""), std::string::npos) << transcriptOf(steps);
  EXPECT_NE(checkout.find("\"张三  13912345678\""), std::string::npos) << transcriptOf(steps);

  const size_t before = takeawayOrders(peers).size();
  walkRoad(application, {"scroll 0 200", "tap 提交订单"}, steps);
  EXPECT_NE(steps.back().shown.find("toast: 提交订单成功"), std::string::npos) << transcriptOf(steps);
  const auto orders = takeawayOrders(peers);
  ASSERT_EQ(orders.size(), before + 1) << transcriptOf(steps);
  const Json& placed = orders.back();
  EXPECT_EQ(placed.value("address", ""), "朝阳区SOHO现代城B座808");
  EXPECT_EQ(placed.value("customerName", ""), "张三");
  EXPECT_EQ(placed.value("mobile", ""), "13912345678");
}

}  // namespace
}  // namespace mirevo::testing
