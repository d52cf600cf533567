// The cart screen where things go wrong or run out: failed loads, a lost
// network, the empty cart, deletions that ask first and the login gate of
// checkout, end to end against the sample world on the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Cart/ShoppingCarVC.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/LoginView/TwoTypeLoginView.h"
#include "tests/Classes/Login/LoginTestSupport.h"
#include "tests/Classes/Store/StoreTestSupport.h"

namespace mirevo::testing {
namespace {

constexpr const char* kNetworkFailText = "网络异常，请检查网络设置";
constexpr const char* kLoggedOutEmptyText = "购物车内暂时没有商品！登录后，去首页挑选喜欢的商品！";
constexpr const char* kEmptyText = "您的购物车还空空如也，赶紧去购物吧！";

class CartScreenRoad : public StoreScreenTest {
 protected:
  // A single-item line of the sample supermarket.
  static Json line(const char* skuId, int num, bool checked) {
    return Json{
        {"skuId", skuId}, {"num", num}, {"checkType", checked ? "1" : "0"}, {"suitType", "0"}};
  }
  void seedCart(const std::vector<Json>& lines) {
    peers.world.locked([&](Json& world) { world["carts"][cartUuid()] = Json(lines); });
  }
  // Pushes the cart screen and waits for its first load's reply (a failure
  // message is then still shown).
  std::shared_ptr<ShoppingCarVC> openCart(const std::shared_ptr<ui::NavigationController>& stack) {
    const size_t loads = calls("cart/query").size();
    auto cart = std::make_shared<ShoppingCarVC>();
    cart->storeId = sample::kSupermarketStoreId;
    cart->hidesBottomBarWhenPushed = true;
    stack->pushViewController(cart, false);
    driver.settle();
    EXPECT_TRUE(answered("cart/query", loads + 1));
    return cart;
  }
  // Pushes the cart screen over a one-line cart, its load's reply held at the
  // gateway; none when the load never arrives.
  std::shared_ptr<ShoppingCarVC> pushCartWithItsLoadHeld() {
    seedCart({line("100001", 2, true)});
    peers.productGateway.hold("cart/query");
    auto cart = std::make_shared<ShoppingCarVC>();
    cart->storeId = sample::kSupermarketStoreId;
    push(cart);
    return repliesWaiting("cart/query", 1) ? cart : nullptr;
  }
  // The same once its loading look has gone.
  std::shared_ptr<ShoppingCarVC> openCart() {
    auto cart = openCart(homeStack());
    loadingEnds();
    return cart;
  }
  std::shared_ptr<ShopCarCell> cellAt(const ShoppingCarVC& cart, int section, int row) const {
    return std::dynamic_pointer_cast<ShopCarCell>(
        cart.tableView()->cellForRowAtIndexPath({section, row}));
  }
  void tap(const std::shared_ptr<ui::View>& view) {
    ASSERT_TRUE(driver.tap(view)) << driver.lastError();
  }
  void tapDelete() { tap(driver.findByAccessibility("shop_delete")); }
  // The network as the device sees it, relayed by the shell.
  void setNetwork(sys::NetworkStatus status) {
    sys::NetworkConditions::shared().set(status);
    driver.settle();
  }
  static bool shows(const std::shared_ptr<ui::View>& view) {
    return view && ui::Driver::isVisible(*view);
  }
  // Lets a failure message go.
  void messageGoes() { driver.advance(3); }
  std::vector<std::string> skusOf(const ShoppingCarVC& cart) const {
    std::vector<std::string> ids;
    for (const auto& group : cart.groups()) {
      for (const auto& product : group->productsArray) {
        ids.push_back(product->mainSku ? product->mainSku->skuIdText().value_or("") : "");
      }
    }
    return ids;
  }
};

TEST_F(CartScreenRoad, AFailedLoadShowsItsMessageAndWithoutOneTheNoNetworkPage) {
  struct Case {
    const char* name;
    Reply reply;
    const char* shown;
    bool noNetworkPage;
  };
  const Case cases[] = {
      {"the server's refusal", ProductGatewayServer::envelope("1", "购物车暂时无法使用", nullptr),
       "购物车暂时无法使用", false},
      {"a refusal without a message", ProductGatewayServer::envelope("1", "", nullptr),
       kNetworkFailText, true},
      {"no usable reply", Reply::text("Service Unavailable", 503), kNetworkFailText, true},
  };
  const auto served = peers.productGateway.handlerOf("cart/query");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    peers.productGateway.answerRaw("cart/query", c.reply);
    auto cart = openCart(homeStack());
    EXPECT_EQ(message(), c.shown);
    EXPECT_FALSE(loadingShown()) << "the loading look has ended";
    EXPECT_EQ(shows(cart->outNetView()), c.noNetworkPage);
    if (c.noNetworkPage) {
      EXPECT_EQ(cart->view()->subviews().back(), cart->outNetView()) << "brought to the front";
      EXPECT_TRUE(driver.findByText(OutNetBgView::kPrompt));
    }
    EXPECT_TRUE(cart->groups().empty());
    messageGoes();
    EXPECT_EQ(shows(cart->outNetView()), c.noNetworkPage) << "the page outlasts the message";
    homeStack()->popViewControllerAnimated(false);
    driver.settle();
  }

  // The page goes with the next word that the network works; as it was
  // never said lost, the cart is not asked again.
  auto cart = openCart(homeStack());
  ASSERT_TRUE(shows(cart->outNetView()));
  messageGoes();
  peers.productGateway.on("cart/query", served);
  const size_t loads = calls("cart/query").size();
  setNetwork(sys::NetworkStatus::ReachableViaWWAN);
  EXPECT_FALSE(shows(cart->outNetView()));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls("cart/query").size(), loads);
}

TEST_F(CartScreenRoad, ALostNetworkOverAFilledCartShowsNoPageAndItsReturnReloadsOnce) {
  seedCart({line("100001", 2, true), line("100002", 1, false)});
  auto cart = openCart();
  ASSERT_EQ(skusOf(*cart), (std::vector<std::string>{"100001", "100002"}));
  setNetwork(sys::NetworkStatus::NotReachable);
  EXPECT_FALSE(shows(cart->outNetView())) << "the cart still shows its lines";
  EXPECT_TRUE(shows(cart->tableView()));

  // The reload on the network's return fails: the screen keeps what it
  // showed and tells the server's reason.
  peers.productGateway.answerRaw(
      "cart/query", ProductGatewayServer::envelope("1", "购物车暂时无法使用", nullptr));
  const size_t loads = calls("cart/query").size();
  setNetwork(sys::NetworkStatus::ReachableViaWiFi);
  ASSERT_TRUE(answered("cart/query", loads + 1));
  EXPECT_EQ(message(), "购物车暂时无法使用");
  EXPECT_FALSE(loadingShown());
  EXPECT_EQ(calls("cart/query").size(), loads + 1) << "one reload, however many monitors tell";
  EXPECT_FALSE(shows(cart->outNetView()));
  EXPECT_EQ(skusOf(*cart), (std::vector<std::string>{"100001", "100002"}));
  EXPECT_TRUE(shows(cart->tableView()));
  EXPECT_TRUE(shows(cart->clearingView()));
  EXPECT_EQ(cart->countLabel()->text(), "已选2件商品");
}

// A cart load answered after the user has gone on ends nothing of the
// screen now shown: that screen's look stays until it ends it itself.
TEST_F(CartScreenRoad, ALateLoadLeavesTheLookOfTheScreenPushedOverTheCart) {
  const auto cart = pushCartWithItsLoadHeld();
  ASSERT_TRUE(cart);
  EXPECT_TRUE(loadingShown()) << "the cart's own look";

  auto next = std::make_shared<ScreenWithItsOwnLook>();
  push(next);
  EXPECT_TRUE(loadingShown()) << "the cart leaving takes only its own look";
  peers.productGateway.release("cart/query");
  ASSERT_TRUE(waitFor([&] { return !cart->groups().empty(); }, 10)) << "the cart's reply has been taken";
  driver.advance(1);
  EXPECT_TRUE(loadingShown()) << "the late reply leaves the next screen's look";
  next->stopLoading();
  driver.advance(1);
  EXPECT_FALSE(loadingShown());
}

// Another screen asking the very same cart query while the cart's own is on
// the wire replaces that request on the wire; its answer still reaches the
// cart, whose look then ends, and each asker hears once.
TEST_F(CartScreenRoad, ALoadReplacedByAnIdenticalQueryIsAnsweredByIt) {
  const auto cart = pushCartWithItsLoadHeld();
  ASSERT_TRUE(cart);
  ASSERT_TRUE(loadingShown());

  int otherAnswers = 0;
  const auto& address = AddressManager::sharedAddressManager();
  ShopCarDataManager::sharedShopCarDataManager().getShopCarListLongitude(
      address.longitude, address.latitude, cart->storeId, true,
      [&](bool success, const std::string&, const std::optional<ShopCarLines>&) { otherAnswers += success ? 1 : 100; });
  ASSERT_TRUE(repliesWaiting("cart/query", 2));
  peers.productGateway.release("cart/query");
  ASSERT_TRUE(waitFor([&] { return !cart->groups().empty(); })) << "the cart took the answer";
  loadingEnds();
  EXPECT_EQ(otherAnswers, 1);
}

TEST_F(CartScreenRoad, AnEmptyCartAsksALoggedOutUserToLogInAndGoShoppingLeadsHome) {
  // Opened from the Mine tab, so that going shopping has a tab to change.
  ASSERT_TRUE(driver.switchTab(2)) << driver.lastError();
  const auto mineStack = std::static_pointer_cast<ui::NavigationController>(
      app->tabbarController->viewControllers()[2]);
  auto cart = openCart(mineStack);
  EXPECT_EQ(cart->noProductHintLabel()->text(), kLoggedOutEmptyText);
  EXPECT_TRUE(shows(cart->noProductHintLabel()));
  EXPECT_TRUE(driver.findByText(ShoppingCarVC::kGoShoppingTitle));
  EXPECT_FALSE(shows(cart->tableView()));
  EXPECT_FALSE(shows(cart->clearingView()));

  // The bar's delete button has nothing to delete and says nothing.
  tapDelete();
  EXPECT_FALSE(driver.alert());

  // A lost network over an empty cart shows the page until it returns.
  setNetwork(sys::NetworkStatus::NotReachable);
  EXPECT_TRUE(shows(cart->outNetView()));
  const size_t loads = calls("cart/query").size();
  setNetwork(sys::NetworkStatus::ReachableViaWiFi);
  EXPECT_FALSE(shows(cart->outNetView()));
  ASSERT_TRUE(answeredAfter("cart/query", loads));
  loadingEnds();

  ASSERT_TRUE(driver.tapText(ShoppingCarVC::kGoShoppingTitle)) << driver.lastError();
  driver.advance(1);
  EXPECT_EQ(mineStack->viewControllers().size(), 1u) << "its stack back at the root";
  EXPECT_EQ(app->tabbarController->selectedIndex(), 0u);
}

TEST_F(CartScreenRoad, MinusOnTheLastPieceAsksBeforeRemovingTheLine) {
  seedCart({line("100001", 1, true), line("100003", 3, true)});
  auto cart = openCart();
  const auto minusOf = [&](int row) {
    auto cell = cellAt(*cart, 0, row);
    return cell ? cell->skuView->skuNumView()->minusButton() : nullptr;
  };
  tap(minusOf(0));
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->title, "");
  EXPECT_EQ(driver.alert()->message, ShoppingCarVC::kAskDeleteOne);
  EXPECT_EQ(driver.alert()->buttons, (std::vector<std::string>{"确定", "取消"}));
  ASSERT_TRUE(driver.tapAlertButton("取消"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("cart/removeItem").empty());
  EXPECT_TRUE(calls("cart/changeItemNum").empty()) << "one piece is never counted down to none";

  tap(minusOf(0));
  ASSERT_TRUE(driver.tapAlertButton("确定"));
  ASSERT_TRUE(answered("cart/removeItem"));
  driver.advance(1);
  EXPECT_EQ(bodies("cart/removeItem").back()["skus"],
            Json::parse(R"([{"id":100001,"num":"1"}])"));
  EXPECT_EQ(skusOf(*cart), (std::vector<std::string>{"100003"}));
  EXPECT_EQ(cart->countLabel()->text(), "已选3件商品");

  // Above one piece minus counts down without asking.
  tap(minusOf(0));
  EXPECT_FALSE(driver.alert());
  ASSERT_TRUE(answered("cart/changeItemNum"));
  EXPECT_EQ(bodies("cart/changeItemNum").back()["skus"],
            Json::parse(R"([{"id":100003,"num":"2"}])"));
}

TEST_F(CartScreenRoad, TheBarsDeleteAsksForASelectionAndThenRemovesOnlyTheSelectedLines) {
  seedCart({line("100001", 1, false), line("100002", 2, false)});
  auto cart = openCart();
  tapDelete();
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->title, "提示");
  EXPECT_EQ(driver.alert()->message, "请选择您要删除的商品");
  EXPECT_EQ(driver.alert()->buttons, (std::vector<std::string>{"确定"}));
  ASSERT_TRUE(driver.tapAlertButton("确定"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("cart/removeCheckedItem").empty());

  tap(cellAt(*cart, 0, 1)->skuView->selectView());
  ASSERT_TRUE(answered("cart/checkItem"));
  driver.advance(1);
  ASSERT_EQ(cart->selectSkuNum, 2);
  tapDelete();
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->message, ShoppingCarVC::kAskDeleteSelected);
  ASSERT_TRUE(driver.tapAlertButton("取消"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("cart/removeCheckedItem").empty());
  tapDelete();
  ASSERT_TRUE(driver.tapAlertButton("确定"));
  ASSERT_TRUE(answered("cart/removeCheckedItem"));
  driver.advance(1);
  EXPECT_EQ(skusOf(*cart), (std::vector<std::string>{"100001"}));
  EXPECT_EQ(cart->selectSkuNum, 0);
}

TEST_F(CartScreenRoad, ALoggedOutCheckoutAsksForALoginThatReloadsTheCartInPlace) {
  seedCart({line("100001", 1, false)});
  auto cart = openCart();
  // Nothing selected: the selection is asked for before any login.
  ASSERT_TRUE(driver.tapText(ShoppingCarVC::kClearingTitle)) << driver.lastError();
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->message, ShoppingCarVC::kNothingSelected);
  EXPECT_FALSE(LoginView::shareInstance().superview());
  ASSERT_TRUE(driver.tapAlertButton("确定"));

  tap(cellAt(*cart, 0, 0)->skuView->selectView());
  ASSERT_TRUE(answered("cart/checkItem"));
  driver.advance(1);
  ASSERT_TRUE(driver.tapText(ShoppingCarVC::kClearingTitle)) << driver.lastError();
  driver.advance(0.5);
  EXPECT_EQ(LoginView::shareInstance().superview(), cart->view());
  EXPECT_TRUE(homeStack()->isNavigationBarHidden());
  EXPECT_EQ(top(), cart);

  // The maker account signs in; the cart loads again where it stands.
  const size_t loads = calls("cart/query").size();
  ASSERT_TRUE(driver.tapText("Korvo登录")) << driver.lastError();
  driver.advance(0.5);
  ASSERT_TRUE(driver.type(driver.findByTag(kMakerNameFieldTag), sample::kMakerAccount))
      << driver.lastError();
  ASSERT_TRUE(driver.type(driver.findByTag(kMakerPasswordFieldTag), sample::kMakerPassword))
      << driver.lastError();
  ASSERT_TRUE(driver.tapText("确认")) << driver.lastError();
  ASSERT_TRUE(waitFor([&] { return calls("cart/query").size() > loads; }));
  loadingEnds();
  EXPECT_TRUE(AccountManager::shareInstance().isLogin);
  EXPECT_EQ(top(), cart);
  EXPECT_FALSE(LoginView::shareInstance().superview());
  EXPECT_FALSE(homeStack()->isNavigationBarHidden());

  // Signed in, the emptied cart says so in its other words.
  tapDelete();
  ASSERT_TRUE(driver.tapAlertButton("确定"));
  ASSERT_TRUE(answered("cart/removeCheckedItem"));
  driver.advance(1);
  EXPECT_TRUE(cart->groups().empty());
  EXPECT_EQ(cart->noProductHintLabel()->text(), kEmptyText);
  EXPECT_FALSE(shows(cart->clearingView()));
}

}  // namespace
}  // namespace mirevo::testing
