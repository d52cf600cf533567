// The store screens' answers to replies that come late, twice or not at
// all, against the sample world with some replies scripted.
#include <gtest/gtest.h>


#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Cart/ShoppingCarVC.h"
#include "Classes/Store/GoodsListMainViewController.h"
#include "Classes/Store/GoodsListViewCell.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "Common/CartAnimation.h"
#include "tests/Classes/Store/StoreTestSupport.h"
#include "tests/gateway/sample/GoodsCatalogue.h"
#include "tests/support/PassingMessages.h"

namespace mirevo::testing {
namespace {

// Each test drives real store screens through the base fixture's driver and gateway peers. It
// changes a peer's handler or holds its replies to create a late, doubled or missing reply.
class StoreDecisions : public StoreScreenTest {
 protected:
  // The request counter is installed before the base fixture's own setup, so it is in place for
  // whatever that setup starts.
  void SetUp() override {
    handed.install();
    StoreScreenTest::SetUp();
  }
  // The fruits of the sample supermarket, pushed; their search on the way.
  std::shared_ptr<GoodsListMainViewController> pushFruits() {
    auto list = std::make_shared<GoodsListMainViewController>();
    // searchType 1 with catId 201 makes the list's first request the category search, which is the
    // call openFruits waits for.
    list->searchType = 1;
    list->searchTitle = "新鲜水果";
    list->catId = "201";
    list->venderId = sample::kSupermarketVenderId;
    list->shopId = sample::kSupermarketShopId;
    list->storeId = sample::kSupermarketStoreId;
    push(list);
    return list;
  }
  // Returns only once the category search has been answered and the loading dialog has ended, so
  // the grid shows its first page.
  std::shared_ptr<GoodsListMainViewController> openFruits() {
    auto list = pushFruits();
    EXPECT_TRUE(answered("searchmrv/searchByCatInShop4O2O"));
    loadingEnds();
    return list;
  }
  // Waits until a search has brought goods (only that opens paging) and the
  // cart bar's query that follows it has ended.
  bool goodsArrived(const GoodsListViewController& grid) {
    // Each wait is bounded by 10, and the result is false if either one runs out.
    return waitFor([&] { return !grid.isBlock; }, 10) &&
           waitFor([] { return !WaitDialog::sharedWaitDialog().isLoading(); }, 10);
  }
  // The sample store's fruits in the order of `sortType`, as their ids.
  static std::vector<std::string> fruitsSortedBy(std::string_view sortType) {
    std::vector<const CatalogueGoods*> fruits;
    for (const auto* goods : goodsSoldAt(sample::kSupermarketStoreId)) {
      // Only goods in category 201 are kept, then sorted the way the grid sorts for the same
      // sortType, which gives the expected order of shown ids.
      if (inCategory(*goods, 201)) fruits.push_back(goods);
    }
    sortGoods(fruits, sortType);
    std::vector<std::string> ids;
    for (const auto* goods : fruits) ids.emplace_back(goods->skuId);
    return ids;
  }
  static std::vector<std::string> shownIds(const GoodsListViewController& grid) {
    std::vector<std::string> ids;
    // "?" stands in for a goods without a ware id, so such a goods shows up as a mismatch instead
    // of being skipped.
    for (const auto& goods : grid.resultArray) ids.push_back(goods->wareIdText().value_or("?"));
    return ids;
  }
  // The id doubles as the skuId and the name, so the shown id tells which reply the grid kept.
  static Reply goodsReply(const char* id) {
    return ProductGatewayServer::envelope(
        "0", "", Json{{"count", 1}, {"searchResultVOList", Json::array({Json{{"skuId", id}, {"skuName", id}}})}});
  }

  // Counts the requests the application hands over, for cases where the gateway's own call count
  // can differ.
  HandedRequests handed;
};

TEST_F(StoreDecisions, OnlyTheNewestSearchIsShownWhateverOrderTheRepliesCome) {
  auto list = openFruits();
  const size_t before = calls("searchmrv/searchByCatInShop4O2O").size();
  // The older search (the sort, still of category 201) answers last.
  peers.productGateway.on("searchmrv/searchByCatInShop4O2O", [](const GatewayCall& call) {
    const bool older = call.body && call.body->value("filtType", "") == "201";
    return goodsReply(older ? "slow" : "fast");
  });
  // Only the sort's search is held. The panel's search is answered at once, so the held, older
  // reply arrives last.
  peers.productGateway.holdNext("searchmrv/searchByCatInShop4O2O");
  EXPECT_EQ(run("tap 按价格"), "ok");
  ASSERT_TRUE(repliesWaiting("searchmrv/searchByCatInShop4O2O", 1));
  // The panel's choice while the sort's search runs (the loading dialog
  // keeps taps off the grid meanwhile).
  list->categoryPanel()->sendSelectNotifyWithId("2011", "苹果");
  // before + 2 means both the sort's search and the panel's search reached the gateway.
  ASSERT_TRUE(answered("searchmrv/searchByCatInShop4O2O", before + 2));
  peers.productGateway.release("searchmrv/searchByCatInShop4O2O");
  ASSERT_TRUE(driver.waitForRest());
  ASSERT_EQ(list->grid()->resultArray.size(), 1u);
  EXPECT_EQ(list->grid()->resultArray[0]->wareIdText(), "fast");
}

// Going to a goods' detail screen and back sends a new cart query but no new search. The first
// page's 10 goods are not appended again.
TEST_F(StoreDecisions, AReappearingGridRereadsTheCartBarOnly) {
  auto list = openFruits();
  const size_t searches = calls("searchmrv/searchByCatInShop4O2O").size();
  const size_t queries = calls("cart/query").size();
  EXPECT_EQ(run("item 0 0"), "ok");
  driver.advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<WareInfoBVC>(top()));
  EXPECT_EQ(run("back"), "ok");
  ASSERT_TRUE(answeredAfter("cart/query", queries));
  EXPECT_EQ(calls("searchmrv/searchByCatInShop4O2O").size(), searches);
  EXPECT_EQ(list->grid()->resultArray.size(), 10u) << "the goods are not shown twice";
}

// A later page that failed closes paging until a search brings goods: the
// drag that asked for it asks once, the next drag nothing, and the grid's
// next appearance asks for that page again.
TEST_F(StoreDecisions, AFailedLaterPageIsAskedAgainOnlyByASearchThatBringsGoods) {
  const std::string search = "searchmrv/searchByCatInShop4O2O";
  auto grid = openFruits()->grid();
  // The sample handler is saved so it can be put back once the failure has been shown.
  const auto sampleSearch = peers.productGateway.handlerOf(search);
  // From here on, every search is refused with code 1, and its message is what the user sees.
  peers.productGateway.answerRaw(search, ProductGatewayServer::envelope("1", "服务繁忙", nullptr));
  PassingMessages messages;
  EXPECT_TRUE(driver.scroll(grid->collectionView(), {0, 700})) << driver.lastError();
  ASSERT_TRUE(driver.waitForRest());
  // Two calls: the first page and the drag's page 2.
  EXPECT_EQ(calls(search).size(), 2u) << "the drag asks once";
  EXPECT_EQ(messages.take(), std::vector<std::string>{"服务繁忙"});
  EXPECT_EQ(grid->resultArray.size(), 10u) << "the shown page stays";

  // With the sample answers back, the drag at 278 still asks for nothing, because the failure
  // closed paging.
  peers.productGateway.on(search, sampleSearch);
  EXPECT_TRUE(driver.scroll(grid->collectionView(), {0, 300})) << driver.lastError();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls(search).size(), 2u) << "nor does the next drag";

  // Pushing and popping a plain screen makes the grid appear again, and that appearance asks again
  // for page 2.
  push(std::make_shared<ui::ViewController>());
  homeStack()->popViewControllerAnimated(false);
  driver.settle();
  ASSERT_TRUE(goodsArrived(*grid));
  const auto sent = bodies(search);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].value("page", 0), 2);
  EXPECT_EQ(sent[2].value("page", 0), 2) << "the page that failed, not the next";
  // After the retry, the grid holds every fruit in distance order, with none of the first page
  // repeated.
  EXPECT_EQ(shownIds(*grid), fruitsSortedBy(kSortByDistance)) << "each fruit once";
}

TEST_F(StoreDecisions, GoingHomeFromAListRightOnTheRootLeavesTheRoot) {
  // A zero count leaves the grid empty, so the button that goes home is shown.
  peers.productGateway.answer("searchmrv/searchByCatInShop4O2O", Json{{"count", 0}});
  auto list = std::make_shared<GoodsListMainViewController>();
  list->searchType = 1;
  list->catId = "201";
  push(list);
  ASSERT_TRUE(answered("searchmrv/searchByCatInShop4O2O"));
  loadingEnds();
  EXPECT_EQ(run("tap 去首页逛逛"), "ok");
  driver.advance(1);
  // The list was pushed right on the root, so going home leaves only the root on the stack.
  EXPECT_EQ(homeStack()->viewControllers().size(), 1u);
}

TEST_F(StoreDecisions, TheGridAsksAgainAfterALossOnlyOnceTheNetworkIsBack) {
  struct Case {
    const char* name;
    bool emptyGrid;
    sys::NetworkStatus whenWorkArrives;
    // Requests the application hands over for the "work": counted as sent,
    // as the monitors' own "work" notifications before it send identical
    // requests that replace one another, and a replaced one may reach the
    // peer only after the application has come to rest.
    size_t searches;      // "searchmrv/searchByCatInShop4O2O"
    size_t cartQueries;   // "cart/query"
  };
  const Case cases[] = {
      {"empty grid, still unreachable", true, sys::NetworkStatus::NotReachable, 0, 0},
      {"empty grid, reachable", true, sys::NetworkStatus::ReachableViaWiFi, 1, 0},
      {"goods shown, still unreachable", false, sys::NetworkStatus::NotReachable, 0, 0},
      {"goods shown, reachable", false, sys::NetworkStatus::ReachableViaWiFi, 0, 1},
  };
  // The cases share one grid setup each and end by popping to the root. The next case then starts
  // from the root with the network reachable.
  auto& center = sys::NotificationCenter::defaultCenter();
  const auto sampleSearch = peers.productGateway.handlerOf("searchmrv/searchByCatInShop4O2O");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty grid comes from a zero-count answer; a grid with goods comes from the sample
    // handler.
    if (c.emptyGrid) {
      peers.productGateway.answer("searchmrv/searchByCatInShop4O2O", Json{{"count", 0}});
    } else {
      peers.productGateway.on("searchmrv/searchByCatInShop4O2O", sampleSearch);
    }
    auto list = openFruits();
    auto grid = list->grid();
    ASSERT_EQ(grid->resultArray.empty(), c.emptyGrid);

    // A loss is both the condition being set and a "fail" notification being posted. Only an empty
    // grid shows outNetView.
    sys::NetworkConditions::shared().set(sys::NetworkStatus::NotReachable);
    center.post(kNetStatusChangeNotification, std::string("fail"));
    driver.advance(1);
    EXPECT_EQ(!grid->outNetView()->isHidden(), c.emptyGrid) << "shown goods stay in view";

    // The condition is set before "work" is posted, and the counts are taken after rest. Only what
    // "work" itself causes is then measured.
    sys::NetworkConditions::shared().set(c.whenWorkArrives);
    ASSERT_TRUE(driver.waitForRest());
    const size_t searches = handed.count("searchmrv/searchByCatInShop4O2O");
    const size_t queries = handed.count("cart/query");
    center.post(kNetStatusChangeNotification, std::string("work"));
    ASSERT_TRUE(driver.waitForRest());
    // When reachable, an empty grid searches once, while a grid with goods only rereads the cart
    // bar. When still unreachable, neither is asked for.
    EXPECT_EQ(handed.count("searchmrv/searchByCatInShop4O2O") - searches, c.searches);
    EXPECT_EQ(handed.count("cart/query") - queries, c.cartQueries);
    // outNetView is hidden after "work" in every case, even when the network is still unreachable.
    EXPECT_TRUE(grid->outNetView()->isHidden());

    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    homeStack()->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(driver.waitForRest());
  }
}

// A sort tapped offline fails with the old list still shown under the new
// sort: once the grid can search again, it asks for the sort's first page.
TEST_F(StoreDecisions, AfterASortThatFailedOfflineTheListFollowsTheBarAgain) {
  struct Case {
    const char* name;
    bool coveredWhileTheNetworkReturns;  // so the grid only sees it when it appears again
  };
  const Case cases[] = {
      {"the network returns", false},
      {"the grid appears again", true},
  };
  const std::string search = "searchmrv/searchByCatInShop4O2O";
  const auto byDistance = fruitsSortedBy(kSortByDistance);
  const auto fruits = fruitsSortedBy(kSortByPriceAscending);
  // Thirteen fruits make a first page of 10 and a second page with the remaining 3.
  ASSERT_EQ(fruits.size(), 13u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = pushFruits()->grid();
    ASSERT_TRUE(goodsArrived(*grid));
    // The first page follows distance order before any sort is tapped.
    ASSERT_EQ(shownIds(*grid), std::vector<std::string>(byDistance.begin(), byDistance.begin() + 10));

    ASSERT_EQ(run("network off"), "ok");
    const size_t sent = calls(search).size();
    ASSERT_EQ(run("tap 按价格"), "ok");
    ASSERT_TRUE(waitFor([&] { return message() == BaseViewController::kDefaultFailMessage; }, 10));
    // The sort bar already shows price ascending, although its search failed and the old list
    // stays.
    EXPECT_EQ(grid->currentOrderType, kSortByPriceAscending);
    EXPECT_EQ(grid->resultArray.size(), 10u) << "the failure leaves the list";
    driver.advance(3);

    // In the covered case, a plain screen hides the grid while the network returns. Popping it is
    // what lets the grid see the change.
    if (c.coveredWhileTheNetworkReturns) push(std::make_shared<ui::ViewController>());
    ASSERT_EQ(run("network wifi"), "ok");
    if (c.coveredWhileTheNetworkReturns) {
      homeStack()->popViewControllerAnimated(false);
      driver.settle();
    }
    ASSERT_TRUE(goodsArrived(*grid)) << "page 1 of the sort is asked for";
    ASSERT_GT(calls(search).size(), sent);
    EXPECT_EQ(bodies(search).back().value("sortType", ""), kSortByPriceAscending);
    EXPECT_EQ(bodies(search).back().value("page", 0), 1);
    // The retry asks for page 1 of the tapped sort, not the failed request's page.
    EXPECT_EQ(shownIds(*grid), std::vector<std::string>(fruits.begin(), fruits.begin() + 10));

    // Paging goes on to the last fruit, each shown once.
    driver.advance(1);
    ASSERT_TRUE(driver.scroll(grid->collectionView(), {0, 700})) << driver.lastError();
    ASSERT_TRUE(waitFor([&] { return grid->resultArray.size() == fruits.size() && !grid->isBlock; }, 10));
    // Page 2 brings the last 3 fruits, so the whole sorted list shows, each fruit once.
    EXPECT_EQ(bodies(search).back().value("page", 0), 2);
    EXPECT_EQ(shownIds(*grid), fruits);
    // The sort bar's state and the grid's order agree after the retry and the paging.
    EXPECT_EQ(grid->sortState().orderType, grid->currentOrderType);

    // Waits for the last cart query to end before popping to the root, so the next case starts
    // idle.
    ASSERT_TRUE(waitFor([] { return !WaitDialog::sharedWaitDialog().isLoading(); }, 10));
    homeStack()->popToRootViewControllerAnimated(false);
    driver.settle();
  }
}

TEST_F(StoreDecisions, TheGridsAddButtonIgnoresTapsWhileItsAddRuns) {
  signIn();
  auto list = openFruits();
  auto grid = list->grid();
  // The add is answered but held, so the first tap's add stays running while the second tap comes.
  peers.productGateway.answer("cart/addItem", Json{{"products", Json::array()}});
  peers.productGateway.hold("cart/addItem");
  auto cell = std::dynamic_pointer_cast<GoodsListViewCell>(grid->collectionView()->cellForItemAtIndexPath({0, 0}));
  ASSERT_TRUE(cell && cell->add2CatBtn);
  // The second tap comes once the first add has reached the gateway and
  // waits for its answer.
  cell->add2CatBtn->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  ASSERT_TRUE(repliesWaiting("cart/addItem", 1));
  cell->add2CatBtn->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  peers.productGateway.release("cart/addItem");
  ASSERT_TRUE(driver.waitForRest());
  // Only one add reached the gateway, and its goods is marked as in the cart.
  EXPECT_EQ(calls("cart/addItem").size(), 1u);
  EXPECT_TRUE(grid->resultArray[0]->bIncart);

  // Once the add has ended, the button adds again.
  loadingEnds();
  cell = std::dynamic_pointer_cast<GoodsListViewCell>(grid->collectionView()->cellForItemAtIndexPath({0, 0}));
  ASSERT_TRUE(cell && cell->add2CatBtn);
  cell->add2CatBtn->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  ASSERT_TRUE(answered("cart/addItem", 2));
}

// A goods' add runs from its send until its reply, however the reply ends,
// also when an identical add replaced it on the wire and it is never
// answered itself; each start and end is told, and each asker hears once.
TEST_F(StoreDecisions, AGoodsAddRunsFromItsSendUntilItsReplyHoweverItEnds) {
  auto& client = ShopCarDataManager::sharedShopCarDataManager();
  std::vector<bool> told;
  auto& center = sys::NotificationCenter::defaultCenter();
  // The observer records whether goods 100002 is adding at each notification, so the list holds
  // one entry per start or end told.
  sys::ScopedObserver observer(center, center.addObserver(ShopCarDataManager::kAddsChangedNotification,
                                                          [&](const auto&) { told.push_back(client.isAdding("100002")); }));
  // A reply dropped after 0 bytes cuts the connection before any of the body arrives.
  Reply cutOff = Reply::json("{}");
  cutOff.dropAfterBytes = 0;
  struct Case {
    AddEnd end;
    int adds;
  };
  // Only the replaced case sends two identical adds. The second one replaces the first on the
  // wire.
  const Case cases[] = {{{"accepted", std::nullopt}, 1},
                        {{"replaced by an identical add", std::nullopt}, 2},
                        {{"refused", ProductGatewayServer::envelope("1", "库存不足", nullptr)}, 1},
                        {{"cut off", cutOff}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end.what);
    holdAdds(c.end);
    told.clear();
    int heard = 0;
    for (int i = 0; i < c.adds; ++i) {
      client.addShopCarWithSkuModel(SKUModel::make(Json("100002"), std::string("1")), nullptr, false, "116.460556",
                                    "39.908823", std::string(sample::kSupermarketStoreId), true,
                                    [&heard](bool, const std::string&, const auto&) { ++heard; });
    }
    // A replaced add may reach the gateway or not.
    ASSERT_TRUE(waitFor([&] { return peers.productGateway.waitingReplies("cart/addItem") >= 1; }));
    EXPECT_TRUE(client.isAdding("100002"));
    EXPECT_FALSE(client.isAdding("100001")) << "another goods is free";
    // Each add tells its start once, and goods 100002 is adding at every start.
    EXPECT_EQ(told, std::vector<bool>(static_cast<size_t>(c.adds), true));
    releaseAdds();
    ASSERT_TRUE(driver.waitForRest());
    EXPECT_FALSE(client.isAdding("100002"));
    ASSERT_FALSE(told.empty());
    EXPECT_FALSE(told.back()) << "the end is told";
    // Every caller's completion runs once, including the replaced add's, which the gateway never
    // answered itself.
    EXPECT_EQ(heard, c.adds);
  }
}

// Two plus taps are made while the change is held, but only one change reaches the gateway.
// isChanging stays true until its reply has come.
TEST_F(StoreDecisions, TheCartScreenRunsOneChangeAtATime) {
  signIn();
  seedSampleCart(peers, cartUuid());
  auto cart = std::make_shared<ShoppingCarVC>();
  push(cart);
  ASSERT_TRUE(answered("cart/query"));
  loadingEnds();
  peers.productGateway.answer("cart/changeItemNum", Json{{"products", Json::array()}});
  peers.productGateway.hold("cart/changeItemNum");
  auto cell = std::dynamic_pointer_cast<ShopCarCell>(cart->tableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_TRUE(driver.tap(cell->skuView->skuNumView()->plusButton()));
  EXPECT_TRUE(driver.tap(cell->skuView->skuNumView()->plusButton()));
  EXPECT_TRUE(cart->isChanging());
  ASSERT_TRUE(repliesWaiting("cart/changeItemNum", 1));
  peers.productGateway.release("cart/changeItemNum");
  ASSERT_TRUE(answered("cart/changeItemNum"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls("cart/changeItemNum").size(), 1u);
  EXPECT_FALSE(cart->isChanging());
}

TEST_F(StoreDecisions, EachProductCountCallsItsOwnCallbackOnlyOnCodeZero) {
  auto& client = ShopCarDataManager::sharedShopCarDataManager();
  std::vector<std::string> heard;
  // The reply depends on the id asked about: "late" gets 3, "refused" gets code 1, and any other
  // id gets 5.
  peers.productGateway.on("cart/skuCount", [](const GatewayCall& call) {
    const std::string id = call.body->at("skus")[0].value("id", "");
    if (id == "late") return ProductGatewayServer::envelope("0", "", 3);
    if (id == "refused") return ProductGatewayServer::envelope("1", "no", 9);
    return ProductGatewayServer::envelope("0", "", 5);
  });
  // Only the first count request is held, so "soon" and "refused" are answered before "late".
  peers.productGateway.holdNext("cart/skuCount");
  client.getSkuIdCountByStoreId("1001", "8001", "late", [&](int32_t n) { heard.push_back("late " + std::to_string(n)); });
  ASSERT_TRUE(repliesWaiting("cart/skuCount", 1));
  client.getSkuIdCountByStoreId("1001", "8001", "soon", [&](int32_t n) { heard.push_back("soon " + std::to_string(n)); });
  client.getSkuIdCountByStoreId("1001", "8001", "refused", [&](int32_t) { heard.push_back("refused"); });
  ASSERT_TRUE(answered("cart/skuCount", 3));
  peers.productGateway.release("cart/skuCount");
  ASSERT_TRUE(driver.waitForRest());
  // A refused count calls no completion, and each completion gets its own request's count, in the
  // order the replies arrived.
  EXPECT_EQ(heard, (std::vector<std::string>{"soon 5", "late 3"}));
  // skuIdCount ends at 3, the value of the held reply, which arrived last.
  EXPECT_EQ(client.skuIdCount, 3);
}

TEST_F(StoreDecisions, AnEmptyCompletionIsANoOpAndTotalsComeFromTheNewestReply) {
  auto& client = ShopCarDataManager::sharedShopCarDataManager();
  // The held removal answers 9.00 and select-all answers 1.00. The removal passes a null
  // completion, and nothing may run for it.
  peers.productGateway.answer("cart/removeCheckedItem", Json{{"totalPrice", "9.00"}});
  peers.productGateway.hold("cart/removeCheckedItem");
  peers.productGateway.answer("cart/checkAllItems", Json{{"totalPrice", "1.00"}});
  client.deleteSelectShopCarSkuLongitude("1", "2", std::nullopt, true, nullptr);
  ASSERT_TRUE(repliesWaiting("cart/removeCheckedItem", 1));
  bool done = false;
  client.selectAllShopCarSkuLongitude("1", "2", std::nullopt, true,
                                      [&](bool, const std::string&, const std::optional<ShopCarLines>&) { done = true; });
  ASSERT_TRUE(waitFor([&] { return done; }));
  peers.productGateway.release("cart/removeCheckedItem");
  ASSERT_TRUE(driver.waitForRest());
  // The removal's reply comes after select-all's, yet the total stays 1.00.
  EXPECT_EQ(client.totalPrice, "1.00") << "the older reply came last and changed nothing";
}

TEST_F(StoreDecisions, TheFlyingPictureLeavesItsHostWhenItLands) {
  auto host = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 480});
  // Adding the picture puts exactly one subview on the host, starting at the frame checked below
  // with zero size.
  CartAnimation::addtoCartAnimation(host, "http://127.0.0.1:9/x.png", 80, 150);
  ASSERT_EQ(host->subviews().size(), 1u);
  EXPECT_EQ(host->subviews()[0]->frame(), (ui::Rect{30, 480, 0, 0}));
  driver.advance(1);
  // After one time step, the picture has landed and been taken off the host.
  EXPECT_TRUE(host->subviews().empty());
}

}  // namespace
}  // namespace mirevo::testing
