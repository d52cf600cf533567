// The fresh-food home of the current store, end to end against the sample
// world on the virtual clock: its store record, banners and goods types,
// the goods list its tiles and search box open, and its banner taps.
#include <gtest/gtest.h>

#include "Classes/App/WebViewController.h"
#include "Classes/Store/FreshViewController.h"
#include "Classes/Store/GoodsListMainViewController.h"
#include "Classes/Store/GoodsTypeCell.h"
#include "Classes/Store/HeadBanner.h"
#include "Classes/Store/StoreManager.h"
#include "OpenableScreens.h"
#include "tests/Classes/Store/StoreTestSupport.h"

namespace mirevo::testing {
namespace {

// sloganWithBlanks swaps each "、" for one blank, so leading, doubled and trailing commas each
// leave a blank (for example "、大米、、" gives " 大米  "). An ASCII comma stays as it is, and both an
// empty slogan and no slogan give "".
TEST(GoodsTypeSlogan, EveryEnumerationCommaBecomesABlank) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::string("苹果、香蕉、橙子"), "苹果 香蕉 橙子"},
      {std::string("、大米、、"), " 大米  "},
      {std::string("牛奶,酸奶"), "牛奶,酸奶"},
      {std::string(""), ""},
      {std::nullopt, ""},
  };
  // The slogan is streamed so a failing case names its input; a missing slogan shows as "(none)".
  for (const auto& [slogan, shown] : cases) EXPECT_EQ(sloganWithBlanks(slogan), shown) << slogan.value_or("(none)");
}

class FreshStoreHome : public StoreScreenTest {
 protected:
  // Opened as the console opens it: the sample store made current first.
  std::shared_ptr<FreshViewController> open() {
    // A different store is made current first, so the storeId checked later proves that the
    // console's open makes the sample store current and that the home reads it at load.
    StoreManager::shareInstance().storeId = "elsewhere";
    EXPECT_EQ(console::openScreen("FreshViewController", homeStack()), "ok");
    driver.settle();
    return std::dynamic_pointer_cast<FreshViewController>(top());
  }
  // Only the goods-type and banner replies are awaited, because both follow the store record. The
  // last test shows that a failed record sends neither. The one-second advance lets both replies
  // lay out the grid and carousel.
  std::shared_ptr<FreshViewController> openLoaded() {
    auto home = open();
    EXPECT_TRUE(answered("zone/getListByZone"));
    EXPECT_TRUE(answered("eshop/getImgsByPosition"));
    driver.advance(1);
    return home;
  }
  std::shared_ptr<ui::View> middleBanner() const {
    // The tile under test is the carousel's middle page. Without a header or carousel this returns
    // null, so a tap on it fails with the driver's lastError.
    const auto header = driver.find<HeadBanner>();
    return header && header->scrLoop ? header->scrLoop->viewWithTag(ScrLoop::kMiddlePageTag) : nullptr;
  }
  std::shared_ptr<GoodsListMainViewController> list() const {
    return std::dynamic_pointer_cast<GoodsListMainViewController>(top());
  }
};

TEST_F(FreshStoreHome, TitleBannerAndTwoColumnGoodsTypesComeFromTheStoresRequests) {
  auto home = openLoaded();
  ASSERT_TRUE(home);
  EXPECT_EQ(home->storeId, sample::kSupermarketStoreId) << "the current store, read at load";
  EXPECT_EQ(home->title(), sample::kSupermarketName);

  // The three requests differ in method and shape. getStore is a POST carrying storeId, and the
  // other two are GETs.
  const auto store = calls("zone/getStore");
  ASSERT_EQ(store.size(), 1u);
  EXPECT_EQ(store[0].raw.method, "POST");
  EXPECT_EQ(store[0].field("storeId"), sample::kSupermarketStoreId);
  const auto banner = calls("eshop/getImgsByPosition");
  ASSERT_EQ(banner.size(), 1u);
  EXPECT_EQ(banner[0].raw.method, "GET");
  EXPECT_EQ(banner[0].body, (Json{{"bizCode", sample::kSupermarketStoreId}, {"bizType", "3"}, {"imgType", "0"}}));
  const auto types = calls("zone/getListByZone");
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0].raw.method, "GET");
  // The goods-type body holds only storeId. Its bizType "3" is checked through field rather than
  // the body.
  EXPECT_EQ(types[0].body, (Json{{"storeId", sample::kSupermarketStoreId}}));
  EXPECT_EQ(types[0].field("bizType"), "3");

  // The banner carousel heads the grid with the store's three banners.
  auto header = driver.find<HeadBanner>();
  ASSERT_TRUE(header && header->scrLoop);
  EXPECT_EQ(header->scrLoop->dataArr.size(), 3u);
  ASSERT_TRUE(home->bannerList());
  EXPECT_EQ(home->bannerList()->size(), 3u);

  // Two tiles a row, each with its name, its slogan in blanks and its icon.
  ASSERT_EQ(home->goodsTypes().size(), 8u);
  auto grid = home->goodsTypeCollectionView();
  const auto first = std::dynamic_pointer_cast<GoodsTypeCell>(grid->cellForItemAtIndexPath({0, 0}));
  const auto second = std::dynamic_pointer_cast<GoodsTypeCell>(grid->cellForItemAtIndexPath({0, 1}));
  const auto third = std::dynamic_pointer_cast<GoodsTypeCell>(grid->cellForItemAtIndexPath({0, 2}));
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(first->titleLabel->text(), "新鲜水果");
  EXPECT_EQ(first->detailLable->text(), "苹果 香蕉 橙子 车厘子");
  EXPECT_EQ(second->titleLabel->text(), "粮油调味");
  // Equal y with a larger x means the first two tiles share a row. A larger y on the third means
  // the grid has two columns.
  EXPECT_EQ(first->frame().origin.y, second->frame().origin.y) << "side by side";
  EXPECT_GT(second->frame().origin.x, first->frame().origin.x);
  EXPECT_GT(third->frame().origin.y, first->frame().origin.y) << "the third starts the next row";
  // The icon is 70×70 and sits 40 from the top of its tile. Its left edge is width−90, which
  // leaves 20 between its right edge and the tile's edge.
  EXPECT_EQ(first->imageView->frame(), (ui::Rect{first->frame().width() - 90, 40, 70, 70}));
}

TEST_F(FreshStoreHome, ATileOpensTheGoodsListOnItsFirstCategory) {
  auto home = openLoaded();
  ASSERT_TRUE(home);
  EXPECT_EQ(run("tap 新鲜水果"), "ok");
  ASSERT_TRUE(answered("searchmrv/searchByCatInShop4O2O"));
  driver.advance(1);
  ASSERT_TRUE(list());
  EXPECT_EQ(list()->title(), "新鲜水果");
  EXPECT_EQ(list()->searchType, 1);
  // catId keeps the number 201 as the store's reply gave it, rather than a string. The request's
  // filtType (checked below) carries the same number.
  EXPECT_EQ(list()->catId, Json(201));
  EXPECT_EQ(list()->venderId, sample::kSupermarketVenderId);
  EXPECT_EQ(list()->shopId, sample::kSupermarketShopId);
  EXPECT_EQ(list()->storeId, sample::kSupermarketStoreId);
  const Json sent = bodies("searchmrv/searchByCatInShop4O2O").back();
  EXPECT_EQ(sent["filtType"], Json(201)) << "the category id as the store gave it";
  EXPECT_EQ(list()->grid()->resultArray.size(), 10u);
  // The tap also records a ClickShopType event against the list screen.
  EXPECT_TRUE(clicked("ClickShopType", "GoodsListMainViewController"));
}

TEST_F(FreshStoreHome, TheSearchBoxOpensAKeywordListAndClosesWhenTheScreenIsLeft) {
  auto home = openLoaded();
  ASSERT_TRUE(home);
  // Nothing typed: nothing opens.
  EXPECT_EQ(run("tap %search"), "ok");
  driver.advance(1);
  EXPECT_TRUE(home->beginSearch());
  EXPECT_EQ(home->navigationItem()->titleView(), home->searchBox());
  EXPECT_EQ(run("return"), "ok");
  driver.advance(1);
  EXPECT_EQ(top(), home);

  EXPECT_EQ(run("type 店铺内搜索 苹果"), "ok");
  EXPECT_EQ(run("return"), "ok");
  ASSERT_TRUE(answered("searchmrv/searchByKeyInShop4O2O"));
  driver.advance(1);
  ASSERT_TRUE(list());
  EXPECT_EQ(list()->title(), "苹果");
  EXPECT_EQ(list()->searchType, 0);
  EXPECT_TRUE(list()->hidesBottomBarWhenPushed);
  EXPECT_EQ(bodies("searchmrv/searchByKeyInShop4O2O").back().value("key", ""), "苹果");
  EXPECT_TRUE(clicked("StoreSearch", "GoodsListMainViewController"));
  // Opening the list empties the box, so a later return has nothing to search.
  EXPECT_EQ(home->searchBox()->getSearchText(), "") << "the box empties once the list opens";

  // Left with the box open: back, the title is the store's again and a
  // drag of the grid opens nothing.
  EXPECT_FALSE(home->beginSearch());
  EXPECT_EQ(run("back"), "ok");
  driver.advance(1);
  ASSERT_EQ(top(), home);
  EXPECT_EQ(home->navigationItem()->titleView(), nullptr);
  EXPECT_EQ(home->title(), sample::kSupermarketName);
  // With the search closed, a drag of the grid must not reopen it or restore the box as title
  // view.
  EXPECT_TRUE(driver.scroll(home->goodsTypeCollectionView(), {0, 100})) << driver.lastError();
  driver.advance(1);
  EXPECT_FALSE(home->beginSearch());
  EXPECT_EQ(home->navigationItem()->titleView(), nullptr);

  // Open again, then a drag closes it.
  EXPECT_EQ(run("tap %search"), "ok");
  driver.advance(1);
  ASSERT_TRUE(home->beginSearch());
  // An upward drag while the box is open closes the search and clears the title view.
  EXPECT_TRUE(driver.scroll(home->goodsTypeCollectionView(), {0, -100})) << driver.lastError();
  driver.advance(1);
  EXPECT_FALSE(home->beginSearch());
  EXPECT_EQ(home->navigationItem()->titleView(), nullptr);
}

TEST_F(FreshStoreHome, ABannerOpensItsActivityPageAndOneWithoutNone) {
  auto home = openLoaded();
  ASSERT_TRUE(home);
  ASSERT_TRUE(driver.tap(middleBanner())) << driver.lastError();
  driver.advance(1);
  auto page = std::dynamic_pointer_cast<WebViewController>(top());
  ASSERT_TRUE(page);
  // The middle banner's activity address is served by the pictures peer and opens as a web page.
  EXPECT_EQ(page->url, peers.pictures.url("/page/store-activity-1.html"));
  EXPECT_EQ(run("back"), "ok");
  driver.advance(1);

  // A reloaded home whose banners name no activity address.
  peers.productGateway.answer("eshop/getImgsByPosition",
                              Json{{"list", Json::array({Json{{"url", "http://127.0.0.1:9/b.png"}},
                                                         Json{{"url", "http://127.0.0.1:9/c.png"},
                                                              {"activityUrl", ""}}})}});
  // The second back pops the home itself, so open() builds a fresh home. That is why the banner
  // request count reaches 2.
  EXPECT_EQ(run("back"), "ok");
  driver.advance(1);
  home = open();
  ASSERT_TRUE(answered("eshop/getImgsByPosition", 2));
  driver.advance(1);
  ASSERT_TRUE(home && home->bannerList());
  ASSERT_EQ(home->bannerList()->size(), 2u);
  ASSERT_TRUE(driver.tap(middleBanner())) << driver.lastError();
  driver.advance(1);
  EXPECT_EQ(top(), home);
  // btnDown is driven directly with a throwaway button. Index 1 is the banner with the empty
  // address, and index 7 lies past the two-item list.
  home->btnDown(1, *std::make_shared<ui::Button>(ui::Rect{}));
  home->btnDown(7, *std::make_shared<ui::Button>(ui::Rect{}));
  driver.advance(1);
  EXPECT_EQ(top(), home) << "an empty address or an index past the list opens nothing";
}

TEST_F(FreshStoreHome, AFailedStoreRecordStopsTheLoadAndARecordWithoutStoreIdShowsNoGoodsTypes) {
  // A refusal code with its message. The home shows the message and sends neither the banner nor
  // the goods-type request.
  peers.productGateway.answer("zone/getStore", nullptr, "1", "门店已关闭");
  auto home = open();
  ASSERT_TRUE(answered("zone/getStore"));
  driver.advance(0.2);
  EXPECT_EQ(message(), "门店已关闭");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("eshop/getImgsByPosition").empty());
  EXPECT_TRUE(calls("zone/getListByZone").empty());
  ASSERT_TRUE(home);
  // bannerList stays null because the carousel is only built from a banner reply.
  EXPECT_FALSE(home->bannerList()) << "no carousel before the banner request";
  const auto header = driver.find<HeadBanner>();
  EXPECT_TRUE(!header || !header->scrLoop);
  driver.advance(2);

  EXPECT_EQ(run("back"), "ok");
  driver.advance(1);
  // A record whose storeId is empty still gets its name as the title and its banners. The
  // goods-type request is skipped, so the grid stays empty.
  peers.productGateway.answer("zone/getStore", Json{{"storeName", "无编号门店"}, {"storeId", ""}});
  home = open();
  ASSERT_TRUE(answered("eshop/getImgsByPosition"));
  driver.advance(1);
  ASSERT_TRUE(home);
  EXPECT_EQ(home->title(), "无编号门店");
  EXPECT_TRUE(home->bannerList());
  EXPECT_TRUE(calls("zone/getListByZone").empty());
  EXPECT_TRUE(home->goodsTypes().empty());
}

}  // namespace
}  // namespace mirevo::testing
