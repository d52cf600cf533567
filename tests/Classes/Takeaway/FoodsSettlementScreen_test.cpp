// The test settlement screen, which the console opens: it asks nothing
// without a test account, and lays out the blocks of a settled reply.
#include <gtest/gtest.h>

#include "Classes/Takeaway/FoodsSettlementViewController.h"
#include "tests/Classes/Takeaway/TakeawayTestSupport.h"

namespace mirevo::testing {
namespace {

TEST(FoodsSettlementRecord, ReadsAmountsAndLines) {
  // A price given as the text "52.5" reads as 52.5. A missing goodPrice reads as 0 and a missing
  // line list as empty.
  const auto none = QZModel::modelWithDic<FoodsSettlementWareModel>(Json::parse(R"({"orderPrice": "52.5"})"));
  EXPECT_DOUBLE_EQ(none->orderPrice, 52.5);
  EXPECT_DOUBLE_EQ(none->goodPrice, 0);
  EXPECT_TRUE(none->wareList.empty());
  const auto lines = QZModel::modelWithDic<FoodsSettlementWareModel>(
      Json::parse(R"({"goodPrice": 45.5, "foodItemForAccountList": [{"skuId": 11}, {"skuId": 12}]})"));
  EXPECT_DOUBLE_EQ(lines->goodPrice, 45.5);
  EXPECT_EQ(lines->wareList.size(), 2u);
}

// No sign-in here: the settings alone decide whether the screen asks the gateway.
class FoodsSettlementScreen : public TakeawayScreenTest {
 protected:
  std::shared_ptr<FoodsSettlementViewController> open() {
    // As the console's open command pushes it.
    auto screen = std::make_shared<FoodsSettlementViewController>();
    homeStack()->pushViewController(screen, true);
    driver.settle();
    return screen;
  }
};

// With no test settings the screen sends no settlement request, adds no blocks, and its
// submitOrder sends nothing.
TEST_F(FoodsSettlementScreen, WithoutATestAccountItAsksNothing) {
  auto screen = open();
  EXPECT_EQ(screen->title(), "结算");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("order/getCurrentSettlement").empty());
  EXPECT_TRUE(screen->scrollView->subviews().empty());
  screen->submitOrder();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("order/submitOrder").empty());
}

TEST_F(FoodsSettlementScreen, ASettledReplyLaysOutTheBlocksAndOnlyThen) {
  // These three settings give the pin, the address and the store that the requests carry.
  sys::Settings::overrideForTesting("TAKEAWAY_TEST_PIN", "test_pin");
  sys::Settings::overrideForTesting("TAKEAWAY_TEST_ADDRESS_ID", "102");
  sys::Settings::overrideForTesting("TAKEAWAY_TEST_STORE_ID", "10002098");
  // An array reply is answered but leaves wareModel unset and the scroll view empty.
  peers.productGateway.answer("order/getCurrentSettlement", Json::array({1, 2}));
  auto refused = open();
  ASSERT_TRUE(answered("order/getCurrentSettlement"));
  EXPECT_FALSE(refused->wareModel) << "a result that is no dictionary changes nothing";
  EXPECT_TRUE(refused->scrollView->subviews().empty());
  // The store id travels in the body and the pin as a field of the call.
  const auto call = calls("order/getCurrentSettlement").back();
  EXPECT_EQ(call.body.value_or(Json())["storeId"], "10002098");
  EXPECT_EQ(call.field("pin"), "test_pin");

  peers.productGateway.answer("order/getCurrentSettlement",
                              Json::parse(R"({"orderPrice": 52.5, "foodItemForAccountList": [{"skuId": 11}]})"));
  auto screen = open();
  // The count of 2 waits for the second screen's request, not for the refused one.
  ASSERT_TRUE(answered("order/getCurrentSettlement", 2));
  ASSERT_TRUE(screen->wareModel);
  EXPECT_DOUBLE_EQ(screen->wareModel->orderPrice, 52.5);
  // Exactly two blocks, the ware block 10 below the address block. The submit button is never
  // added to any view.
  EXPECT_EQ(screen->scrollView->subviews().size(), 2u);
  EXPECT_DOUBLE_EQ(screen->wareView->frame().origin.y, screen->addressView->bottom() + 10);
  EXPECT_FALSE(screen->submitButton->superview()) << "the button is shown nowhere";

  screen->submitOrder();
  // The order sent carries the address id taken from the setting.
  ASSERT_TRUE(answered("order/submitOrder"));
  EXPECT_EQ(calls("order/submitOrder").back().body.value_or(Json())["addressId"], "102");
}

}  // namespace
}  // namespace mirevo::testing
