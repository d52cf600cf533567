// The store road end to end: the supermarket store home, the goods list
// with its sort bar, paging and category panel, the login gate of the add
// button, and the cart screen, against the sample world on the virtual clock.
#include <gtest/gtest.h>

#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Cart/ShoppingCarVC.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Store/GoodsListMainViewController.h"
#include "Classes/Store/GoodsListViewCell.h"
#include "Classes/SuperMarket/HomePageCatalogueCell.h"
#include "Classes/SuperMarket/SuperMarketInfoViewController.h"
#include "Common/ScrLoop.h"
#include "Common/WaitDialog.h"
#include "tests/Classes/Login/LoginTestSupport.h"
#include "tests/Classes/Store/StoreTestSupport.h"

namespace mirevo::testing {
namespace {

class StoreRoad : public StoreScreenTest {
 protected:
  std::shared_ptr<SuperMarketInfoViewController> openStore() {
    auto store = std::make_shared<SuperMarketInfoViewController>();
    store->strStoreID = sample::kSupermarketStoreId;
    push(store);
    EXPECT_TRUE(answered("zone/getListByZone"));
    driver.advance(1);
    return store;
  }
  std::shared_ptr<GoodsListMainViewController> list() const {
    return std::dynamic_pointer_cast<GoodsListMainViewController>(top());
  }
  std::string lastSort() const {
    const auto sent = bodies("searchmrv/searchByCatInShop4O2O");
    return sent.empty() ? "" : sent.back().value("sortType", "");
  }
};

TEST_F(StoreRoad, StoreHomeGoodsListPanelLoginGateAndCart) {
  // The store home: name, eight coloured rows, the banner.
  auto store = openStore();
  EXPECT_EQ(store->title(), sample::kSupermarketName);
  ASSERT_EQ(store->goodsTypes().size(), 8u);
  EXPECT_TRUE(std::dynamic_pointer_cast<ScrLoop>(store->tableView()->tableHeaderView()));
  EXPECT_EQ(store->bannerList().size(), 3u);
  const auto row0 = std::dynamic_pointer_cast<HomePageCatalogueCell>(store->tableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(row0);
  const auto row0Colour = row0->catalogueBgView->backgroundColor();
  store->tableView()->scrollToRowAtIndexPath({0, 6}, ui::TableViewScrollPosition::Bottom, false);
  driver.settle();
  const auto row6 = std::dynamic_pointer_cast<HomePageCatalogueCell>(store->tableView()->cellForRowAtIndexPath({0, 6}));
  ASSERT_TRUE(row6);
  EXPECT_EQ(row6->catalogueBgView->backgroundColor(), row0Colour) << "row 6 takes row 0's colours";
  store->tableView()->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, false);
  driver.settle();

  // 新鲜水果: ten goods, then page 2 at the end of the grid.
  EXPECT_EQ(run("tap 新鲜水果"), "ok");
  ASSERT_TRUE(answered("searchmrv/searchByCatInShop4O2O"));
  driver.advance(1);
  ASSERT_TRUE(list());
  auto grid = list()->grid();
  ASSERT_EQ(grid->resultArray.size(), 10u);
  EXPECT_EQ(bodies("searchmrv/searchByCatInShop4O2O").back()["filtType"], Json(201))
      << "the goods type's category id as the store gave it";
  EXPECT_EQ(bodies("searchmrv/searchByCatInShop4O2O").back().value("storeId", ""), sample::kSupermarketStoreId);
  EXPECT_EQ(bodies("searchmrv/searchByCatInShop4O2O").back().value("key", ""), sample::kSupermarketShopId);
  loadingEnds();
  // Dragged 25 points past the end on the last step: the next page loads.
  EXPECT_TRUE(driver.scroll(grid->collectionView(), {0, 700})) << driver.lastError();
  driver.advance(1);
  ASSERT_TRUE(answered("searchmrv/searchByCatInShop4O2O", 2));
  driver.advance(1);
  EXPECT_EQ(grid->resultArray.size(), 13u);
  EXPECT_EQ(bodies("searchmrv/searchByCatInShop4O2O").back().value("page", 0), 2);

  // 按价格 three times: ascending, descending, ascending, each page 1.
  std::vector<std::string> sorts;
  for (int tap = 0; tap < 3; ++tap) {
    const size_t before = calls("searchmrv/searchByCatInShop4O2O").size();
    EXPECT_EQ(run("tap 按价格"), "ok");
    ASSERT_TRUE(answeredAfter("searchmrv/searchByCatInShop4O2O", before));
    loadingEnds();
    sorts.push_back(lastSort());
    EXPECT_EQ(bodies("searchmrv/searchByCatInShop4O2O").back().value("page", 0), 1);
  }
  EXPECT_EQ(sorts, (std::vector<std::string>{"sort_dredisprice_asc", "sort_dredisprice_desc", "sort_dredisprice_asc"}));
  EXPECT_EQ(grid->resultArray.size(), 10u) << "the first page replaces the list";

  loadingEnds();
  // The panel: "fenlei" opens it, a leaf closes it and loads its page 1.
  EXPECT_EQ(run("tap %fenlei"), "ok");
  driver.advance(1);
  EXPECT_TRUE(list()->isPanelOpen());
  ASSERT_TRUE(answered("eshop/getWareCategory"));
  driver.advance(1);
  EXPECT_EQ(run("row 0 0"), "ok") << "新鲜水果 opens";
  driver.advance(1);
  const size_t before = calls("searchmrv/searchByCatInShop4O2O").size();
  EXPECT_EQ(run("tap 苹果"), "ok");
  ASSERT_TRUE(answeredAfter("searchmrv/searchByCatInShop4O2O", before));
  EXPECT_FALSE(list()->isPanelOpen());
  EXPECT_EQ(list()->title(), "苹果");
  EXPECT_EQ(bodies("searchmrv/searchByCatInShop4O2O").back().value("filtType", ""), "2011");
  EXPECT_EQ(grid->resultArray.size(), 2u);
  loadingEnds();

  // Logged out, an add shows the overlay and sends nothing.
  const auto firstGoods = [&] {
    auto cell = std::dynamic_pointer_cast<GoodsListViewCell>(grid->collectionView()->cellForItemAtIndexPath({0, 0}));
    return cell ? cell->add2CatBtn : nullptr;
  };
  EXPECT_EQ(run("tap %supermarket_o2o_butn_add_red_normal"), "ok");
  driver.advance(1);
  EXPECT_TRUE(driver.find<LoginView>());
  EXPECT_TRUE(calls("cart/addItem").empty());
  LoginView::shareInstance().goOut();
  driver.advance(2);

  // Logged in, an add marks the cell and the bar counts it.
  signIn();
  ASSERT_TRUE(driver.tap(firstGoods())) << driver.lastError();
  ASSERT_TRUE(answered("cart/addItem"));
  driver.advance(1);
  ASSERT_TRUE(answered("cart/query"));
  driver.advance(1);
  EXPECT_TRUE(grid->resultArray[0]->bIncart);
  EXPECT_EQ(grid->itemCountLabel()->text(), "共1件商品");
  EXPECT_EQ(bodies("cart/addItem").back()["skus"], Json::parse(R"([{"id":100001,"num":"1"}])"))
      << "the goods' id as the search gave it";

  // The cart: two vendors (the sample seeds a second vendor and packs).
  seedSampleCart(peers, cartUuid());
  const size_t queries = calls("cart/query").size();
  EXPECT_EQ(run("tap 去购物车"), "ok");
  ASSERT_TRUE(answeredAfter("cart/query", queries));
  auto cart = std::dynamic_pointer_cast<ShoppingCarVC>(top());
  ASSERT_TRUE(cart);
  EXPECT_EQ(cart->title(), "购物清单");
  ASSERT_EQ(cart->groups().size(), 2u);
  EXPECT_EQ(cart->selectSkuNum, 6);

  // Plus on the first line sends num + 1 and the redraw shows it.
  const auto plusOf = [&](int section, int row) {
    auto cell = std::dynamic_pointer_cast<ShopCarCell>(cart->tableView()->cellForRowAtIndexPath({section, row}));
    return cell ? cell->skuView->skuNumView()->plusButton() : nullptr;
  };
  EXPECT_TRUE(driver.tap(plusOf(0, 0))) << driver.lastError();
  ASSERT_TRUE(answered("cart/changeItemNum"));
  driver.advance(1);
  EXPECT_EQ(bodies("cart/changeItemNum").back()["skus"], Json::parse(R"([{"id":100001,"num":"2"}])"))
      << "the line's id as the cart gave it";
  EXPECT_EQ(cart->groups()[0]->productsArray[0]->num, "2");

  // The out-of-stock line refuses plus without a request.
  EXPECT_TRUE(driver.tap(plusOf(0, 1))) << driver.lastError();
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->title, "没货啦");
  EXPECT_EQ(run("alert 好的"), "ok");
  EXPECT_EQ(calls("cart/changeItemNum").size(), 1u);

  // Plus on the "1" pack line sends a pack of "11".
  EXPECT_TRUE(driver.tap(plusOf(1, 1))) << driver.lastError();
  ASSERT_TRUE(answered("cart/changeItemNum", 2));
  driver.advance(1);
  const Json packs = bodies("cart/changeItemNum").back()["Packs"];
  ASSERT_TRUE(packs.is_array() && packs.size() == 1);
  EXPECT_EQ(packs[0]["sType"], "11");
  EXPECT_EQ(packs[0]["theSkus"][0]["num"], "3");

  // Swipe "删除" then "确定" removes the line.
  EXPECT_EQ(run("swipe 1 0"), "ok");
  EXPECT_EQ(run("tap 删除"), "ok");
  EXPECT_EQ(alertMessage(), ShoppingCarVC::kAskDeleteOne);
  EXPECT_EQ(run("alert 确定"), "ok");
  ASSERT_TRUE(answered("cart/removeItem"));
  driver.advance(1);
  EXPECT_EQ(bodies("cart/removeItem").back()["skus"], Json::parse(R"([{"id":400001,"num":"1"}])"));

  // Nothing selected: "去结算" alerts.
  for (size_t group = 0; group < cart->groups().size(); ++group) {
    const size_t unchecks = calls("cart/uncheckItem").size();
    cart->selectShopAllProduct(static_cast<int>(group));
    ASSERT_TRUE(answeredAfter("cart/uncheckItem", unchecks));
  }
  EXPECT_EQ(cart->selectSkuNum, 0);
  EXPECT_EQ(run("tap 去结算"), "ok");
  EXPECT_EQ(alertMessage(), ShoppingCarVC::kNothingSelected);
}

// While a product's add runs its cell's add button is disabled, the other
// products' buttons stay free; the add's end, whatever it brought, enables
// the button again, in whichever cell the product shows by then.
TEST_F(StoreRoad, AGoodsAddButtonIsDisabledWhileItsAddRuns) {
  signIn();
  auto store = std::make_shared<SuperMarketInfoViewController>();
  store->strStoreID = sample::kSupermarketStoreId;
  push(store);
  ASSERT_TRUE(waitFor([&] { return store->goodsTypes().size() == 8; }, 10));
  driver.advance(1);
  EXPECT_EQ(run("tap 新鲜水果"), "ok");
  ASSERT_TRUE(waitFor([&] { return list() && list()->grid()->resultArray.size() == 10; }, 10));
  ASSERT_TRUE(waitFor([] { return !WaitDialog::sharedWaitDialog().isLoading(); }, 10));
  driver.advance(1);
  auto grid = list()->grid();
  const auto addOf = [&](int row) {
    auto cell = std::dynamic_pointer_cast<GoodsListViewCell>(grid->collectionView()->cellForItemAtIndexPath({0, row}));
    return cell ? cell->add2CatBtn : nullptr;
  };
  for (const auto& end : addEnds()) {
    SCOPED_TRACE(end.what);
    const size_t asked = holdAdds(end);
    ASSERT_TRUE(driver.tap(addOf(0))) << driver.lastError();
    ASSERT_TRUE(repliesWaiting("cart/addItem", 1));
    EXPECT_FALSE(addOf(0)->isEnabled());
    EXPECT_TRUE(addOf(1)->isEnabled()) << "another product's add stays free";
    grid->collectionView()->reloadData();
    driver.settle();
    EXPECT_FALSE(addOf(0)->isEnabled()) << "and a redrawn cell shows it too";
    releaseAdds();
    EXPECT_TRUE(waitFor([&] { return addOf(0) && addOf(0)->isEnabled(); }, 10)) << "the add's end enables it";
    EXPECT_EQ(calls("cart/addItem").size(), asked + 1);
    // An accepted add reads the cart again under the loading look; a
    // refused one shows its message: both go before the next tap.
    ASSERT_TRUE(waitFor([] { return !loadingShown(); }, 10));
    driver.advance(3);
  }
}

TEST_F(StoreRoad, AGoodsOutOfStockIsRefusedInTheServersWords) {
  signIn();
  openStore();
  // 新鲜水果 by price, highest first: the durian, out of stock, leads.
  const size_t searched = calls("searchmrv/searchByCatInShop4O2O").size();
  ASSERT_EQ(run("tap 新鲜水果"), "ok");
  ASSERT_TRUE(waitFor([&] { return list() && calls("searchmrv/searchByCatInShop4O2O").size() == searched + 1; }));
  auto grid = list()->grid();
  for (const char* sort : {"sort_dredisprice_asc", "sort_dredisprice_desc"}) {
    ASSERT_TRUE(waitFor([] { return !WaitDialog::sharedWaitDialog().isLoading(); }));
    driver.advance(1);
    ASSERT_EQ(run("tap 按价格"), "ok");
    ASSERT_TRUE(waitFor([&] { return lastSort() == sort && !WaitDialog::sharedWaitDialog().isLoading(); })) << sort;
  }
  driver.advance(1);
  ASSERT_FALSE(grid->resultArray.empty());
  ASSERT_EQ(grid->resultArray[0]->wareIdText(), "100007");

  auto cell = std::dynamic_pointer_cast<GoodsListViewCell>(grid->collectionView()->cellForItemAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  ASSERT_TRUE(driver.tap(cell->add2CatBtn)) << driver.lastError();
  ASSERT_TRUE(waitFor([&] { return !message().empty(); })) << "no refusal shown";
  EXPECT_EQ(message(), "库存不足");
  EXPECT_FALSE(grid->resultArray[0]->bIncart);
}

TEST_F(StoreRoad, KeywordSearchesFromTheStoreHomeAndTheContainerBox) {
  auto store = openStore();
  EXPECT_EQ(run("tap %search"), "ok");
  driver.advance(1);
  EXPECT_TRUE(store->searchMode());
  EXPECT_EQ(run("type 店铺内搜索 苹果"), "ok");
  EXPECT_EQ(run("return"), "ok");
  ASSERT_TRUE(answered("searchmrv/searchByKeyInShop4O2O"));
  driver.advance(1);
  ASSERT_TRUE(list());
  EXPECT_EQ(list()->title(), "苹果");
  EXPECT_EQ(list()->searchBox()->getSearchText(), "苹果");
  Json sent = bodies("searchmrv/searchByKeyInShop4O2O").back();
  EXPECT_EQ(sent.value("key", ""), "苹果");
  EXPECT_EQ(sent.value("filtType", ""), sample::kSupermarketShopId);
  EXPECT_EQ(list()->grid()->resultArray.size(), 10u) << "the first page of the goods named for apples";

  // Again from the container's own box: page 1 of the new keyword.
  list()->searchBox()->searchTextField->setText("");
  EXPECT_EQ(run("type 店铺内搜索 香蕉"), "ok");
  EXPECT_EQ(run("return"), "ok");
  ASSERT_TRUE(answered("searchmrv/searchByKeyInShop4O2O", 2));
  driver.advance(1);
  sent = bodies("searchmrv/searchByKeyInShop4O2O").back();
  EXPECT_EQ(sent.value("key", ""), "香蕉");
  EXPECT_EQ(sent.value("page", 0), 1);
  EXPECT_EQ(list()->grid()->resultArray.size(), 2u);
  EXPECT_FALSE(list()->beginSearch);
}

}  // namespace
}  // namespace mirevo::testing
