// The product page's cart bar against a scripted product gateway: its
// refusals, a failed add, one add at a time, the remove forms and the
// labels it shows from the cart client.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Cart/ShoppingCartBarView.h"
#include "platform/ui/AlertPanel.h"
#include "tests/Classes/App/ShellTestSupport.h"

namespace mirevo::testing {
namespace {

// Every test starts from a launched shell with one bar for store "1001" added to the root view.
// The cart/addItem reply is scripted to succeed with a total of 12.90, so an add is accepted
// unless a test answers that path again.
class CartBar : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    launch();
    bar = ShoppingCartBarView::init();
    bar->setStoreId(std::string("1001"));
    app->window->rootViewController()->view()->addSubview(bar);
    // This default reply's totalPrice is what later shows as "￥12.90" in the price label.
    gateway.answer("cart/addItem", Json{{"totalPrice", "12.90"}, {"products", Json::array()}});
  }
  // The ware id is fixed at 100001, the id the removal bodies below expect; only the stock state
  // varies, with "33" used as in stock and "34" or "" as out of stock.
  static std::shared_ptr<ProductModel> product(const char* stock) {
    auto model = std::make_shared<ProductModel>();
    model->wareId = "100001";
    model->stockState = stock;
    return model;
  }
  // Counts the callback's calls and keeps the last flag.
  ShoppingCartBarView::Block counting() {
    return [this](bool success) {
      ++calls;
      lastFlag = success;
    };
  }
  // Gives an empty string when no alert is up, so a test can check for no alert without
  // dereferencing an empty optional.
  std::string alertMessage() const { return driver.alert() ? driver.alert()->message : ""; }

  std::shared_ptr<ShoppingCartBarView> bar;
  int calls = 0;
  bool lastFlag = false;
};

TEST_F(CartBar, RefusesWithoutADetailOrStockAndCallsNothingBack) {
  struct Case {
    std::shared_ptr<ProductModel> model;
    const char* message;
  } cases[] = {{nullptr, "没有取得商品详情！"}, {product("34"), "商品无货！"}, {product(""), "商品无货！"}};
  for (const auto& c : cases) {
    bar->setWareModel(c.model);
    bar->addToCartAction(counting());
    EXPECT_EQ(driver.alert()->title, "提示");
    EXPECT_EQ(alertMessage(), c.message);
    // The alert is dismissed so that the next case reads its own alert.
    EXPECT_TRUE(driver.tapAlertButton("确定"));
  }
  // Waiting for rest lets any late callback or request land before zero calls are asserted.
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(gateway.calls("cart/addItem").empty());
}

TEST_F(CartBar, AFailedAddAlertsTheMessageOrTheNetworkFault) {
  bar->setWareModel(product("33"));
  // Null data with code "1": the bar alerts the server's message; with an empty message it falls
  // back to the network-fault text.
  gateway.answer("cart/addItem", nullptr, "1", "库存不足");
  bar->addToCartAction(counting());
  ASSERT_TRUE(waitFor([&] { return calls == 1; }));
  EXPECT_FALSE(lastFlag);
  EXPECT_EQ(alertMessage(), "库存不足");
  EXPECT_TRUE(driver.tapAlertButton("确定"));
  gateway.answer("cart/addItem", nullptr, "1", "");
  // A null callback on the failure path must not crash; the alert is then the only outcome to
  // check.
  bar->addToCartAction(nullptr);
  ASSERT_TRUE(waitFor([&] { return driver.alert().has_value(); }));
  EXPECT_EQ(alertMessage(), "网络故障") << "and an empty callback is no fault";
}

TEST_F(CartBar, OneAddAtATime) {
  bar->setWareModel(product("33"));
  bar->addToCartAction(counting());
  // This second call comes while the first add is still in flight and is dropped, leaving one
  // request and one callback.
  bar->addToCartAction(counting());
  EXPECT_TRUE(bar->isAdding());
  ASSERT_TRUE(waitFor([&] { return calls == 1; }));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(gateway.calls("cart/addItem").size(), 1u);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(lastFlag);
  EXPECT_EQ(bar->priceLabel()->text(), "￥12.90");
  // Once the reply lands the bar is no longer adding, so this third call goes out.
  bar->addToCartAction(counting());
  ASSERT_TRUE(waitFor([&] { return calls == 2; })) << "a finished add lets the next one go";
}

// The page disables its add button on these words: each add that goes out
// is told to start and to end, accepted or failed; a refused tap starts none.
TEST_F(CartBar, TellsWhenEachAddStartsAndEndsHoweverItEnds) {
  std::vector<bool> told;
  bar->addingChanged = [&told](bool adding) { told.push_back(adding); };
  bar->addToCartAction(counting());
  // No ware model is set yet, so this tap is refused with an alert and never reports a start.
  EXPECT_TRUE(driver.tapAlertButton("确定"));
  EXPECT_TRUE(told.empty()) << "without a detail nothing goes out";

  bar->setWareModel(product("33"));
  bar->addToCartAction(counting());
  // The start is reported as soon as the request is sent; the end is reported only when the reply
  // lands.
  EXPECT_EQ(told, std::vector<bool>{true});
  ASSERT_TRUE(waitFor([&] { return calls == 1; }));
  EXPECT_EQ(told, (std::vector<bool>{true, false}));

  gateway.answer("cart/addItem", nullptr, "1", "库存不足");
  bar->addToCartAction(counting());
  ASSERT_TRUE(waitFor([&] { return calls == 2; }));
  EXPECT_FALSE(lastFlag);
  EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
}

// The cart client's kept skuIdCount picks the form: 0 sends nothing, 1 calls removeItem with num
// "0", and 3 calls changeItemNum with num "2", one less.
TEST_F(CartBar, RemovesOnePieceByTheKeptCount) {
  gateway.answer("cart/removeItem", Json{{"products", Json::array()}});
  gateway.answer("cart/changeItemNum", Json{{"products", Json::array()}});
  bar->setWareModel(product("33"));
  auto& cart = ShopCarDataManager::sharedShopCarDataManager();
  cart.skuIdCount = 0;
  bar->deleSkuIdFromCartAction(counting());
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(gateway.calls("cart/removeItem").empty());
  EXPECT_TRUE(gateway.calls("cart/changeItemNum").empty());
  EXPECT_FALSE(bar->deleteBlock) << "nothing is kept either";

  cart.skuIdCount = 1;
  bar->deleSkuIdFromCartAction(counting());
  ASSERT_TRUE(waitFor([&] { return calls == 1; }));
  // Comparing parsed JSON ignores key order; the counts travel as strings.
  EXPECT_EQ(gateway.calls("cart/removeItem").at(0).body->at("skus"), Json::parse(R"([{"id":"100001","num":"0"}])"));
  cart.skuIdCount = 3;
  bar->deleSkuIdFromCartAction(counting());
  ASSERT_TRUE(waitFor([&] { return calls == 2; }));
  EXPECT_EQ(gateway.calls("cart/changeItemNum").at(0).body->at("skus"),
            Json::parse(R"([{"id":"100001","num":"2"}])"));
  // The default Json() turns a missing key into a failure instead of a pass.
  EXPECT_EQ(gateway.calls("cart/changeItemNum").at(0).body->value("isReturnCart", Json()), Json(false))
      << "the removal asks no cart back";
}

TEST_F(CartBar, LabelsFollowTheCartClient) {
  auto& cart = ShopCarDataManager::sharedShopCarDataManager();
  // The labels read the shared cart client only when this runs; with a zero count the corner badge
  // stays hidden.
  bar->updateNumberAndPrice();
  EXPECT_EQ(bar->priceLabel()->text(), "￥0.00") << "no total yet";
  EXPECT_EQ(bar->countLabel()->text(), "共0件商品");
  EXPECT_TRUE(bar->cornerLabel()->isHidden());
  cart.totalShopCarNumber = 1;
  cart.totalPrice = "8.50";
  bar->updateNumberAndPrice();
  EXPECT_EQ(bar->countLabel()->text(), "共1件商品");
  EXPECT_FALSE(bar->cornerLabel()->isHidden());
  EXPECT_EQ(bar->cornerLabel()->text(), "1");
  EXPECT_EQ(bar->priceLabel()->text(), "￥8.50");
}

}  // namespace
}  // namespace mirevo::testing
