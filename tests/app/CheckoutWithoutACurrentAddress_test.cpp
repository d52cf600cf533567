// The supermarket checkout of a signed-in shopper who has made no address
// current yet, walked at the prompt: the store opened from the console while
// the chooser still waits over the home. The settlement names no address,
// so the server proposes one the shopper never saw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/InProcessApplication.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::testing {
namespace {


constexpr int kRoadStartMinute = 9 * 60 + 30;

TEST(CheckoutWithoutACurrentAddress, AnAddressTheDistanceRuleHidesTakesNoOrder) {
  SamplePeers peers;
  std::vector<Step> steps;
  InProcessApplication application(testDataDirectory(), peers,
                                   Start{.tutorialSeen = true, .minuteOfDay = kRoadStartMinute});
  // No address is current, so the list lets the office go; then one
  // supermarket item to the checkout, whose settlement names no address:
  // the server proposes its first one, 家, about a kilometre from the
  // device's place.
  walkRoad(application,
           {"login", "type #5666 13912345678", "tap 获取验证码", "type #5667 246810", "tap 确认", "tab 2",
            "tap 管理地址", "swipe 0 0", "tap 删除", "back", "tab 0", "store 2001", "tap 新鲜水果",
            "tap %supermarket_o2o_butn_add_red_normal 0", "tap 去购物车", "tap 去结算"},
           steps);
  const auto settlements = peers.productGateway.calls("order/getCurrentSettlement");
  ASSERT_FALSE(settlements.empty());
  EXPECT_FALSE(settlements.back().body.value_or(Json()).contains("addressId"))
      << transcriptOf(steps);
  walkRoad(application, {"dump"}, steps);
  EXPECT_NE(steps.back().shown.find("选择收货地址"), std::string::npos) << transcriptOf(steps);

  walkRoad(application, {"tap 提交订单"}, steps);
  EXPECT_NE(steps.back().shown.find("alert: 提示: 请选择收货地址 [知道了]"), std::string::npos)
      << transcriptOf(steps);
  walkRoad(application, {"alert 知道了", "dump"}, steps);
  EXPECT_EQ(steps.back().shown.find("您的订单已提交成功!"), std::string::npos)
      << transcriptOf(steps);
  EXPECT_TRUE(peers.productGateway.calls("order/submitOrder").empty()) << transcriptOf(steps);
}

}  // namespace
}  // namespace mirevo::testing
