// The cart screen end to end against the sample world, with the replies it
// waits for held on the wire and let go in the order a test chooses.
#include <gtest/gtest.h>

#include "Classes/Cart/ShoppingCarVC.h"
#include "Common/WaitDialog.h"
#include "tests/Classes/Store/StoreTestSupport.h"

namespace mirevo::testing {
namespace {

class CartOverlayRoad : public StoreScreenTest {
 protected:
  // A checked line of one vendor to delete and an unchecked line of
  // another to keep.
  void seedCart() {
    peers.world.locked([](Json& world) {
      world["carts"][cartUuid()] =
          Json::array({Json{{"skuId", "400001"}, {"num", 2}, {"checkType", "1"}, {"suitType", "0"}},
                       Json{{"skuId", "100001"}, {"num", 1}, {"checkType", "0"}, {"suitType", "0"}}});
    });
  }
  // Lets the held replies of `operation` go and gives them time to land.
  void release(const std::string& operation) {
    peers.productGateway.release(operation);
    EXPECT_TRUE(repliesWaiting(operation, 0) && waitForReplies()) << operation;
    driver.advance(1);
  }
  static bool overlayShown() { return WaitDialog::sharedWaitDialog().isLoading(); }
};

TEST_F(CartOverlayRoad, AReloadOvertakenByADeleteLeavesNoOverlayWhicheverAnswersFirst) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"the reload answers first", "cart/query", "cart/removeCheckedItem"},
      {"the delete answers first", "cart/removeCheckedItem", "cart/query"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    seedCart();
    auto cart = std::make_shared<ShoppingCarVC>();
    const size_t queries = calls("cart/query").size();
    push(cart);
    ASSERT_TRUE(answeredAfter("cart/query", queries));
    loadingEnds();
    ASSERT_EQ(cart->groups().size(), 2u);

    // The screen comes back into view: its reload waits on the wire, and
    // the bar's delete is confirmed meanwhile.
    peers.productGateway.hold("cart/query");
    peers.productGateway.hold("cart/removeCheckedItem");
    push(std::make_shared<ui::ViewController>());
    homeStack()->popViewControllerAnimated(false);
    driver.settle();
    ASSERT_TRUE(repliesWaiting("cart/query", 1));
    EXPECT_TRUE(overlayShown());
    ASSERT_EQ(run("tap @shop_delete"), "ok");
    EXPECT_EQ(alertMessage(), ShoppingCarVC::kAskDeleteSelected);
    ASSERT_EQ(run("alert 确定"), "ok");
    ASSERT_TRUE(repliesWaiting("cart/removeCheckedItem", 1));

    release(c.first);
    release(c.second);
    driver.advance(2);
    EXPECT_FALSE(overlayShown()) << "the overlay ends with the newest request";
    EXPECT_FALSE(cart->isChanging());
    ASSERT_EQ(cart->groups().size(), 1u) << "the cart after the delete";
    ASSERT_EQ(cart->groups()[0]->productsArray.size(), 1u);
    const auto& kept = *cart->groups()[0]->productsArray[0];
    EXPECT_EQ(kept.mainSku ? kept.mainSku->skuIdText() : std::nullopt, "100001");
    EXPECT_EQ(cart->selectSkuNum, 0);

    homeStack()->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(driver.waitForRest());
  }
}

}  // namespace
}  // namespace mirevo::testing
