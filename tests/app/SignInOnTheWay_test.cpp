// A first-time shopper's orders, walked at the prompt from a fresh data
// folder: a channel browsed before signing in, the sign-in asked for by an
// add button, an address chosen over the home, and then the checkout. The
// checkout must show where the goods go, and the order must go there.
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

// The id of the sample account's address of a group ("家", "公司"), as text.
std::string addressIdOf(SamplePeers& peers, const std::string& group) {
  std::string id;
  peers.world.locked([&](Json& world) {
    for (const auto& address : world["addressBooks"][sample::kAccountPin]["addresses"]) {
      if (address.value("groupName", "") == group) id = std::to_string(address["id"].get<long long>());
    }
  });
  return id;
}

// While the restaurants serve.
constexpr int kLunchMinute = 10 * 60;

// The start both roads share: the tutorial, then a channel tapped logged out.
const std::vector<std::string> kTutorial = {"scroll 320 0", "scroll 320 0", "tap @learn_start"};
const std::vector<std::string> kSignIn = {"type #5666 13912345678", "tap 获取验证码", "type #5667 246810",
                                          "tap 确认"};

TEST(SignInOnTheWay, ATakeawayOrderGoesToTheAddressChosenAndShown) {
  SamplePeers peers;
  InProcessApplication application(testDataDirectory() / "takeaway", peers,
                                   Start{.tutorialSeen = false, .minuteOfDay = kLunchMinute});
  std::vector<Step> steps;
  // The tutorial, the takeaway channel logged out, a dish whose add button
  // asks for the sign-in; then 家 in the chooser over the home, and two
  // dishes of the home's first restaurant to its checkout.
  walkRoad(application, kTutorial, steps);
  walkRoad(application, {"tap %cate", "row 0 0", "row 0 0", "tap %plus 0"}, steps);
  walkRoad(application, kSignIn, steps);
  walkRoad(application, {"row 0 2", "tap #1200", "tap %plus 0", "tap %plus 3", "tap 去结算", "dump"}, steps);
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

// The store is opened by a road that leaves the position as the channel tap
// set it: the distance rule then measures from the address chosen, which
// is the one the settlement proposes, so it shows and takes the order.
TEST(SignInOnTheWay, ASupermarketCheckoutShowsTheAddressChosenAndOrdersToIt) {
  SamplePeers peers;
  InProcessApplication application(testDataDirectory() / "supermarket", peers,
                                   Start{.tutorialSeen = false, .minuteOfDay = kLunchMinute});
  std::vector<Step> steps;
  walkRoad(application, kTutorial, steps);
  walkRoad(application, {"tap %supermarket", "tap 新鲜水果", "tap %supermarket_o2o_butn_add_red_normal 0"}, steps);
  walkRoad(application, kSignIn, steps);
  walkRoad(application,
           {"row 0 2", "store 2001", "tap 新鲜水果", "tap %supermarket_o2o_butn_add_red_normal 0", "tap 去购物车",
            "tap 去结算", "dump"},
           steps);
  EXPECT_EQ(steps.back().shown.find("\"选择收货地址\""), std::string::npos) << transcriptOf(steps);
  EXPECT_NE(steps.back().shown.find("\"朝阳区SOHO现代城B座808\""), std::string::npos) << transcriptOf(steps);

  walkRoad(application, {"tap 提交订单"}, steps);
  EXPECT_EQ(steps.back().shown.find("alert:"), std::string::npos) << transcriptOf(steps);
  const auto orders = peers.productGateway.calls("order/submitOrder");
  ASSERT_EQ(orders.size(), 1u) << transcriptOf(steps);
  EXPECT_EQ(orders.front().body.value_or(Json()).value("addressId", ""), addressIdOf(peers, "家"));
}

}  // namespace
}  // namespace mirevo::testing
