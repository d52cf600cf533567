// A first-time shopper's orders, walked at the prompt from a fresh data
// folder: a channel browsed before signing in, the sign-in asked for by an
// add button, an address chosen over the home, and then the checkout. The
// checkout must show where the goods go, and the order must go there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Address/AddressErrorView.h"
#include "tests/app/InProcessApplication.h"
#include "tests/app/SampleAccountBooks.h"
#include "tests/gateway/sample/SampleWorld.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::testing {
namespace {

// While the restaurants serve.
constexpr int kLunchMinute = 10 * 60;

class SignInOnTheWay : public ::testing::Test {
 protected:
  void walk(const std::vector<std::string>& lines) { walkRoad(application, lines, steps); }
  // The tutorial, `browse` (a channel tapped logged out, down to an add
  // button that asks for the sign-in), the sign-in, and 家 chosen in the
  // chooser over the home.
  void signInOnTheWay(const std::vector<std::string>& browse) {
    walk({"scroll 320 0", "scroll 320 0", "tap @learn_start"});
    walk(browse);
    signIn();
    walk({"row 0 2"});
  }
  // The phone sign-in on the overlay some screen opened.
  void signIn() { walk({"type #5666 13912345678", "tap 获取验证码", "type #5667 246810", "tap 确认"}); }
  std::string transcript() const { return transcriptOf(steps); }

  SamplePeers peers;
  InProcessApplication application{testDataDirectory(), peers,
                                   Start{.tutorialSeen = false, .minuteOfDay = kLunchMinute}};
  std::vector<Step> steps;
};

TEST_F(SignInOnTheWay, ATakeawayOrderGoesToTheAddressChosenAndShown) {
  // Two dishes of the home's first restaurant to its checkout.
  signInOnTheWay({"tap %cate", "row 0 0", "row 0 0", "tap %plus 0"});
  walk({"tap #1200", "tap %plus 0", "tap %plus 3", "tap 去结算", "dump"});
  const std::string& checkout = steps.back().shown;
  EXPECT_EQ(checkout.find("\"请选择地址\""), std::string::npos) << transcript();
  EXPECT_NE(checkout.find("\"朝阳区SOHO现代城B座808\""), std::string::npos) << transcript();
  EXPECT_NE(checkout.find("\"张三  13912345678\""), std::string::npos) << transcript();

  const size_t before = takeawayOrdersOf(peers).size();
  walk({"scroll 0 200", "tap 提交订单"});
  EXPECT_NE(steps.back().shown.find("toast: 提交订单成功"), std::string::npos) << transcript();
  const auto orders = takeawayOrdersOf(peers);
  ASSERT_EQ(orders.size(), before + 1) << transcript();
  const Json& placed = orders.back();
  EXPECT_EQ(placed.value("address", ""), "朝阳区SOHO现代城B座808");
  EXPECT_EQ(placed.value("customerName", ""), "张三");
  EXPECT_EQ(placed.value("mobile", ""), "13912345678");
}

// Signed in from the Mine tab and 家 chosen over the home, the takeaway
// channel serves the place the home's 附近外卖 lists restaurants for.
TEST_F(SignInOnTheWay, TheTakeawayChannelListsTheAreasServingTheAddressChosen) {
  walk({"scroll 320 0", "scroll 320 0", "tap @learn_start", "tab 2", "tap @登录"});
  signIn();
  walk({"tab 0", "row 0 2", "dump"});
  for (const char* shown : {"\"附近外卖\"", "\"川味小馆\""}) {
    EXPECT_NE(steps.back().shown.find(shown), std::string::npos) << shown << "\n" << transcript();
  }
  walk({"tap %cate", "dump"});
  const std::string& finder = steps.back().shown;
  std::vector<std::string> missing;
  for (const char* shown : {"<TakeWayHomeVC>", "\"SOHO现代城\"", "\"国贸商城\"", "\"国贸大厦\"", "\"建外SOHO\""}) {
    if (finder.find(shown) == std::string::npos) missing.push_back(shown);
  }
  EXPECT_EQ(missing, std::vector<std::string>{}) << finder;
  EXPECT_EQ(finder.find(AddressErrorView::kDefaultMessage), std::string::npos) << finder;
}

// The store is opened by a road that leaves the position as the channel tap
// set it: the distance rule then measures from the address chosen, which
// is the one the settlement proposes, so it shows and takes the order.
TEST_F(SignInOnTheWay, ASupermarketCheckoutShowsTheAddressChosenAndOrdersToIt) {
  signInOnTheWay({"tap %supermarket", "tap 新鲜水果", "tap %supermarket_o2o_butn_add_red_normal 0"});
  walk({"store 2001", "tap 新鲜水果", "tap %supermarket_o2o_butn_add_red_normal 0", "tap 去购物车", "tap 去结算",
        "dump"});
  EXPECT_EQ(steps.back().shown.find("\"选择收货地址\""), std::string::npos) << transcript();
  EXPECT_NE(steps.back().shown.find("\"朝阳区SOHO现代城B座808\""), std::string::npos) << transcript();

  walk({"tap 提交订单"});
  EXPECT_EQ(steps.back().shown.find("alert:"), std::string::npos) << transcript();
  const auto orders = peers.productGateway.calls("order/submitOrder");
  ASSERT_EQ(orders.size(), 1u) << transcript();
  EXPECT_EQ(orders.front().body.value_or(Json()).value("addressId", ""), addressIdWhere(peers, "groupName", "家"));
}

}  // namespace
}  // namespace mirevo::testing
