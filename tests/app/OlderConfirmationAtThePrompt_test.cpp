// The older order confirmation walked at the prompt with the maker account.
// "order/submit" names nothing of the order, and the gateway keeps the
// payment type an earlier visit saved (through a placed order, a visit
// left without ordering and a restart) while every new screen starts on
// online payment: each placed order must still carry the type its radio
// showed at the tap, at the first tap. A screen whose first load failed
// must be able to order once the network is back, and a password typed
// before a visit to the assets page must still be there after it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Classes/Settlement/PaymentTypeView.h"
#include "tests/app/InProcessApplication.h"
#include "tests/gateway/sample/OrderConfirmationService.h"
#include "tests/gateway/sample/SampleWorld.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::testing {
namespace {

const std::vector<std::string> kMakerSignIn = {"login",      "tap Korvo登录", "type #5668 xiaoming",
                                               "type #5669 korvo2014", "tap 确认", "row 0 1"};
constexpr const char* kSubmit = "tap 提交订单";
constexpr const char* kUnknownRefusal = "无法确定您是否需要输入支付密码！";

class OlderConfirmationAtThePrompt : public ::testing::Test {
 protected:
  void launch() { application.emplace(data, peers); }
  void walk(const std::vector<std::string>& lines) { walkRoad(*application, lines, steps); }
  std::string transcript() const { return transcriptOf(steps); }

  // The payment type ids of the orders the maker account placed here, oldest first.
  std::vector<std::string> placedTypes() {
    std::vector<std::string> types;
    peers.world.locked([&](Json& world) {
      for (const auto& placed : world["orderConfirmation"][sample::kMakerPin]["placed"]) {
        types.push_back(placed.value("paymentId", ""));
      }
    });
    return types;
  }
  // The type whose radio the confirmation in front shows checked.
  std::optional<std::string> radioShown() const {
    const auto block = application->driver().find<PaymentTypeView>();
    return block ? block->checkedPaymentType() : std::nullopt;
  }
  // One tap on submit, which must place one order, of the type its radio
  // showed at the tap.
  void tapPlacesTheTypeShown() {
    const auto shown = radioShown();
    ASSERT_TRUE(shown) << "no payment type shows: the screen has no order\n" << transcript();
    const auto before = placedTypes();
    walk({kSubmit});
    auto expected = before;
    expected.push_back(*shown);
    EXPECT_EQ(placedTypes(), expected) << transcript();
  }

  SamplePeers peers;
  std::filesystem::path data = testDataDirectory();
  std::optional<InProcessApplication> application{std::in_place, data, peers};
  std::vector<Step> steps;
};

// What lies between two visits to the confirmation.
struct BetweenVisits {
  const char* name;
  bool ordersOnTheFirst;  // the first visit places its cash-on-delivery order
  bool restarts;          // the application starts again over its data folder
};

void PrintTo(const BetweenVisits& between, std::ostream* out) { *out << between.name; }

class TwoVisits : public OlderConfirmationAtThePrompt, public ::testing::WithParamInterface<BetweenVisits> {};

TEST_P(TwoVisits, EachOrderCarriesTheTypeItsRadioShowedAtTheFirstTap) {
  const auto& between = GetParam();
  walk(kMakerSignIn);
  walk({"open OrderManagementVC", "tap 货到付款"});
  ASSERT_EQ(radioShown(), "1") << transcript();
  if (between.ordersOnTheFirst) tapPlacesTheTypeShown();
  walk({"back"});
  if (between.restarts) {
    application.reset();
    launch();
    // The stored ticket signs the maker account in again; the address is
    // chosen again, as the confirmation asks for it by the chosen one's id.
    walk({"tap 送至：国贸大厦", "row 0 1"});
  }

  walk({"open OrderManagementVC"});
  EXPECT_EQ(radioShown(), "4") << "every visit starts on online payment\n" << transcript();
  tapPlacesTheTypeShown();
}

INSTANTIATE_TEST_SUITE_P(Between, TwoVisits,
                         ::testing::Values(BetweenVisits{"AnOrderPlaced", true, false},
                                           BetweenVisits{"LeftWithoutOrdering", false, false},
                                           BetweenVisits{"AnOrderAndARestart", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OlderConfirmationAtThePrompt, AScreenWhoseFirstLoadFailedOrdersOnceTheNetworkIsBack) {
  walk(kMakerSignIn);
  walk({"network off", "open OrderManagementVC", "network wifi", kSubmit});
  EXPECT_NE(steps.back().shown.find(kUnknownRefusal), std::string::npos) << transcript();
  EXPECT_TRUE(placedTypes().empty()) << "nothing placed for an order the screen does not show";
  walk({"alert 确定"});
  tapPlacesTheTypeShown();
}

TEST_F(OlderConfirmationAtThePrompt, APasswordTypedBeforeAVisitToTheAssetsPageStaysInItsField) {
  walk(kMakerSignIn);
  // A coupon applied, so the order asks for the password.
  walk({"open OrderManagementVC", "scroll 0 300", "tap 使用优惠券、Korvo券、Korvo卡", "tap 优惠券",
        "tap %com_kit_radiobox_default 0", "tap %actions_back_default", "tap %actions_back_default",
        "scroll 0 300", "type #1181145 " + std::string(sample::kPaymentPassword), "return"});
  walk({"tap 使用优惠券、Korvo券、Korvo卡", "tap %actions_back_default"});
  walk({kSubmit});
  EXPECT_EQ(steps.back().shown.find("请输入支付密码"), std::string::npos) << transcript();
  EXPECT_EQ(placedTypes(), std::vector<std::string>{"4"}) << transcript();
}

}  // namespace
}  // namespace mirevo::testing
