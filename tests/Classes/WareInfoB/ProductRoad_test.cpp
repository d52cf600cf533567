// The product page end to end: opened from the goods list, its sections,
// the login gate and the add of its cart bar, the recommendations, the way
// to the cart screen and back, against the sample world on the virtual
// clock.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Cart/ShoppingCarVC.h"
#include "Classes/Cart/ShoppingCartBarView.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Store/GoodsListMainViewController.h"
#include "Classes/Store/GoodsListViewCell.h"
#include "Classes/SuperMarket/SuperMarketInfoViewController.h"
#include "Classes/WareInfoB/WareBDetailView.h"
#include "Classes/WareInfoB/WareBImageView.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "Classes/WareInfoB/WareRecommendView.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/Store/StoreManager.h"
#include "Common/CartAnimation.h"
#include "Common/UIColorQZCategory.h"
#include "Common/WaitDialog.h"
#include "tests/Classes/Login/LoginTestSupport.h"
#include "tests/Classes/Store/StoreTestSupport.h"
#include "tests/gateway/sample/GoodsCatalogue.h"
#include "tests/gateway/sample/ProductService.h"

namespace mirevo::testing {
namespace {

class ProductRoad : public StoreScreenTest {
 protected:
  void SetUp() override {
    StoreScreenTest::SetUp();
    for (const char* picture : {"ShopCarLeftCorner.png", "detailHead", "youlike", "supermarket_add"}) {
      ui::ImageBundle::shared().registerImage(picture, {25, 25});
    }
  }

  // The goods list of 新鲜水果, as the store home opens it.
  void openFruit() {
    auto store = std::make_shared<SuperMarketInfoViewController>();
    store->strStoreID = sample::kSupermarketStoreId;
    push(store);
    ASSERT_TRUE(answered("zone/getListByZone"));
    driver.advance(1);
    ASSERT_EQ(run("tap 新鲜水果"), "ok");
    ASSERT_TRUE(answered("searchmrv/searchByCatInShop4O2O"));
    loadingEnds();
  }
  // A product page pushed as an opener pushes it.
  std::shared_ptr<WareInfoBVC> openProduct(const std::string& wareId, bool withShop = true) {
    auto page = std::make_shared<WareInfoBVC>();
    page->wareId = wareId;
    page->storeId = sample::kSupermarketStoreId;
    page->venderId = sample::kSupermarketVenderId;
    if (withShop) page->shopId = sample::kSupermarketShopId;
    push(page);
    driver.advance(WareInfoBVC::kFetchDelay);
    EXPECT_TRUE(answered("product/info", calls("product/info").size()));
    loadingEnds();
    return page;
  }
  // A product page of the sample supermarket pushed, its detail requested.
  std::shared_ptr<WareInfoBVC> pushProduct(const std::string& wareId) {
    auto page = std::make_shared<WareInfoBVC>();
    page->wareId = wareId;
    page->storeId = sample::kSupermarketStoreId;
    page->venderId = sample::kSupermarketVenderId;
    page->shopId = sample::kSupermarketShopId;
    push(page);
    driver.advance(WareInfoBVC::kFetchDelay);
    return page;
  }
  std::shared_ptr<WareInfoBVC> page() const { return std::dynamic_pointer_cast<WareInfoBVC>(top()); }
  std::vector<Json> clicksOf(const std::string& eventId) const {
    std::vector<Json> out;
    for (const auto& click : clicks()) {
      if (click.value("event_id", "") == eventId) out.push_back(click);
    }
    return out;
  }
};

TEST_F(ProductRoad, ListProductLoginAddRecommendationCartAndBack) {
  openFruit();
  const size_t queries = calls("cart/query").size();
  ASSERT_EQ(run("item 0 1"), "ok") << "烟台苹果";
  driver.settle();
  ASSERT_TRUE(page());
  auto product = page();
  EXPECT_EQ(product->title(), "商品详情");
  EXPECT_EQ(product->shopId, sample::kSupermarketShopId);
  // The appearance asks for the cart at once; the product and the store
  // follow 0.2 s later.
  ASSERT_TRUE(answered("cart/query", queries + 1));
  ASSERT_TRUE(answered("cart/skuCount"));
  EXPECT_TRUE(calls("product/info").empty());
  EXPECT_EQ(calls("zone/getStore").size(), 1u) << "the store is asked for on appearance";
  const size_t stores = calls("zone/getStore").size();
  driver.advance(WareInfoBVC::kFetchDelay);
  ASSERT_TRUE(answered("product/info"));
  ASSERT_TRUE(answered("zone/getStore", stores + 1));
  ASSERT_TRUE(answered("searchmrv/getRecommendSkus"));
  loadingEnds();
  EXPECT_EQ(bodies("product/info")[0]["longtitude"], "116.460556");
  EXPECT_EQ(bodies("product/info")[0]["venderId"], sample::kSupermarketStoreId);

  // Name, ad words, price, stock and page dots.
  auto header = product->header();
  ASSERT_TRUE(header);
  EXPECT_TRUE(driver.findByText("烟台苹果 5斤装"));
  EXPECT_TRUE(driver.findByText("新鲜直达，当日送到"));
  EXPECT_EQ(header->priceIcon()->text(), "￥");
  EXPECT_EQ(header->priceLabel()->text(), "29.90");
  EXPECT_EQ(header->stockLabel()->text(), "现货");
  EXPECT_EQ(product->imagePager()->pageControl()->numberOfPages(), 5);
  ASSERT_EQ(product->contentView()->sectionAtIndex(1), header);
  EXPECT_EQ(header->height(), header->bottomView()->bottom() + 15);

  // At most ten recommendations, without the product on show.
  auto recommend = product->recommendView();
  EXPECT_EQ(recommend->backgroundScroll()->subviews().size(), 10u);
  for (const auto& item : recommend->goodsArray()) EXPECT_NE(item->skuId, "100002");

  // Logged out: the tap is recorded, the overlay shows, nothing is sent.
  EXPECT_EQ(run("tap 加入购物车"), "ok");
  driver.advance(1);
  EXPECT_TRUE(driver.find<LoginView>());
  EXPECT_TRUE(waitFor([&] { return !clicksOf("changeShopCartCount").empty(); }));
  EXPECT_TRUE(calls("cart/addItem").empty());
  LoginView::shareInstance().goOut();
  driver.advance(2);

  // Logged in: one piece of the sku in the store; the bar counts it and the
  // picture flies for 0.4 s.
  signIn();
  EXPECT_EQ(run("tap 加入购物车"), "ok");
  ASSERT_TRUE(answered("cart/addItem"));
  driver.settle();
  const Json added = bodies("cart/addItem").back();
  EXPECT_EQ(added["skus"], Json::parse(R"([{"id":"100002","num":"1"}])"));
  EXPECT_EQ(added["storeId"], sample::kSupermarketStoreId);
  auto bar = product->cartBar();
  EXPECT_EQ(bar->convertRectToScreen(bar->bounds()).maxY(), 568) << "on the screen's bottom edge";
  EXPECT_EQ(bar->countLabel()->text(), "共1件商品");
  EXPECT_FALSE(bar->cornerLabel()->isHidden());
  EXPECT_EQ(bar->cornerLabel()->text(), "1");
  EXPECT_FALSE(driver.findAllByImage(CartAnimation::kPlaceholder).empty() &&
               product->view()->subviews().size() < 4)
      << "the picture is in flight";
  EXPECT_EQ(ShopCarDataManager::sharedShopCarDataManager().skuIdCount, 1) << "the count bar counts the piece";
  driver.advance(CartAnimation::kDuration + 0.1);

  // A recommendation opens its page with the section's ids.
  const auto firstItem = recommend->goodsArray().front();
  ASSERT_TRUE(driver.tap(recommend->backgroundScroll()->subviews().front())) << driver.lastError();
  driver.settle();
  auto second = page();
  ASSERT_TRUE(second);
  ASSERT_NE(second, product);
  EXPECT_EQ(second->wareId, firstItem->wareid);
  EXPECT_EQ(second->venderId, sample::kSupermarketVenderId);
  EXPECT_EQ(second->storeId, sample::kSupermarketStoreId);
  EXPECT_EQ(second->shopId, sample::kSupermarketShopId);
  ASSERT_TRUE(waitFor([&] { return !clicksOf("recommenderClicked").empty(); }));
  EXPECT_EQ(clicksOf("recommenderClicked")[0].value("next_page_name", ""), "WareInfoBVC");
  EXPECT_EQ(Json::parse(clicksOf("recommenderClicked")[0].value("next_page_param", "{}")),
            (Json{{"wareId", firstItem->wareid.value_or("")},
                  {"venderId", sample::kSupermarketVenderId},
                  {"storeId", sample::kSupermarketStoreId},
                  {"shopId", sample::kSupermarketShopId}}));
  driver.advance(1);
  loadingEnds();

  // Its cart button pushes the cart screen.
  const size_t cartQueries = calls("cart/query").size();
  ASSERT_TRUE(driver.tap(second->cartBar()->goCarBtn())) << driver.lastError();
  ASSERT_TRUE(answeredAfter("cart/query", cartQueries));
  auto cart = std::dynamic_pointer_cast<ShoppingCarVC>(top());
  ASSERT_TRUE(cart);
  EXPECT_EQ(cart->title(), "购物清单");
  EXPECT_EQ(cart->storeId, sample::kSupermarketStoreId);
  EXPECT_TRUE(clicked("goCart", "ShoppingCarVC"));
  loadingEnds();

  // A row opens the product with its quantity; its cart button goes back
  // to the same cart screen and records nothing.
  ASSERT_EQ(run("row 0 0"), "ok");
  driver.advance(1);
  auto fromCart = page();
  ASSERT_TRUE(fromCart);
  EXPECT_EQ(fromCart->wareId, "100002");
  EXPECT_EQ(fromCart->skuIdCount, 1);
  loadingEnds();
  const size_t goCarts = clicksOf("goCart").size();
  ASSERT_TRUE(driver.tap(fromCart->cartBar()->goCarBtn())) << driver.lastError();
  driver.advance(1);
  EXPECT_EQ(top(), cart);
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(clicksOf("goCart").size(), goCarts);
}

TEST_F(ProductRoad, SoldOutGoodsShowsNoStockAndRefusesTheAdd) {
  signIn();
  auto product = openProduct(sample::kSoldOutGoods);
  auto header = product->header();
  EXPECT_EQ(header->stockLabel()->text(), "无货");
  EXPECT_EQ(header->wareInfoView()->goCarBtn()->backgroundColor(), UIColorQZCategory::colorWithHex("#999999"));
  EXPECT_EQ(run("tap 加入购物车"), "ok");
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->title, "提示");
  EXPECT_EQ(driver.alert()->message, "商品无货！");
  EXPECT_EQ(run("alert 确定"), "ok");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls("cart/addItem").empty());
}

TEST_F(ProductRoad, GoodsWithoutAdWordsShowsItsNumericPrice) {
  auto product = openProduct(sample::kGoodsWithoutAdWords);
  auto header = product->header();
  EXPECT_EQ(header->priceLabel()->text(), "8.50") << "a numeric price is read too";
  EXPECT_EQ(header->adWordsLabel()->height(), 0);
  EXPECT_EQ(header->priceIcon()->top(), 10);
}

TEST_F(ProductRoad, FlowerWordsReplaceAnEmptyAdWord) {
  auto page = std::make_shared<WareInfoBVC>();
  page->wareId = sample::kGoodsWithoutAdWords;
  page->storeId = sample::kSupermarketStoreId;
  page->storetype = 6;
  page->flowerDes = "热情";
  push(page);
  driver.advance(WareInfoBVC::kFetchDelay);
  ASSERT_TRUE(answered("product/info"));
  loadingEnds();
  EXPECT_EQ(page->wareModel->adword, "花语:热情");
  EXPECT_EQ(page->header()->adWordsLabel()->text(), "花语:热情");
}

TEST_F(ProductRoad, WithoutAShopTheStoreRecordSettlesTheIds) {
  StoreManager::shareInstance().storeType = 0;
  auto product = openProduct("100005", false);
  // Asked at the appearance and again with the product; each reply settles
  // the ids again.
  ASSERT_TRUE(answered("zone/getStore"));
  loadingEnds();
  EXPECT_EQ(product->shopId, sample::kSupermarketShopId);
  EXPECT_EQ(StoreManager::shareInstance().storeType, 1);
  EXPECT_TRUE(answered("searchmrv/getRecommendSkus"));
  EXPECT_EQ(bodies("searchmrv/getRecommendSkus").back()["key"], sample::kSupermarketShopId);
  EXPECT_EQ(calls("searchmrv/getRecommendSkus").back().field("venderId"), sample::kSupermarketVenderId);
}

// What a page sends for the ids its opener set: an id is there when the
// opener gave it, the empty text included (the home hands in "" for a value
// its goods entry lacks).
TEST_F(ProductRoad, LoadsWhereItsIdsArePresentTheEmptyTextIncluded) {
  using Ids = std::optional<std::string>;
  using Sent = std::map<std::string, size_t>;
  struct Case {
    const char* how;
    Ids wareId, storeId, venderId, shopId;
    Sent sent;
    Ids shopAfter;
  };
  const std::string store = sample::kSupermarketStoreId, vender = sample::kSupermarketVenderId,
                    shop = sample::kSupermarketShopId;
  const Case cases[] = {
      {"an empty shop id is a shop id: the cart at once, the record keeps its own",
       "100005", store, vender, "",
       {{"product/info", 1}, {"zone/getStore", 1}, {"cart/query", 2}, {"cart/skuCount", 2},
        {"searchmrv/getRecommendSkus", 1}},
       ""},
      {"an empty store id is a store id: everything goes out with it (the world answers the store record "
       "of an empty id with the store that serves its city)",
       "100005", "", vender, shop,
       {{"product/info", 1}, {"zone/getStore", 1}, {"cart/query", 2}, {"cart/skuCount", 2},
        {"searchmrv/getRecommendSkus", 1}},
       shop},
      {"no store id: nothing goes out", "100005", std::nullopt, vender, shop, {}, shop},
      {"only a store id: its record and the cart, no product", std::nullopt, store, std::nullopt, std::nullopt,
       {{"zone/getStore", 1}, {"cart/query", 1}}, shop},
  };
  const auto sent = [&] {
    Sent counted;
    for (const char* operation :
         {"product/info", "zone/getStore", "cart/query", "cart/skuCount", "searchmrv/getRecommendSkus"}) {
      if (const size_t n = calls(operation).size()) counted[operation] = n;
    }
    return counted;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    peers.productGateway.clearCalls();
    auto page = std::make_shared<WareInfoBVC>();
    page->wareId = c.wareId;
    page->storeId = c.storeId;
    page->venderId = c.venderId;
    page->shopId = c.shopId;
    push(page);
    driver.advance(WareInfoBVC::kFetchDelay);
    ASSERT_TRUE(waitFor([&] { return sent() == c.sent; }));
    // Nothing more comes, also once the refusals' dialogs are gone.
    ASSERT_TRUE(driver.waitForRest());
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(page->shopId, c.shopAfter);
    for (const auto& call : calls("zone/getStore")) EXPECT_EQ(call.field("storeId"), c.storeId);
    for (const auto& body : bodies("product/info")) EXPECT_EQ(body["venderId"], c.storeId.value_or("?"));
    homeStack()->popToRootViewControllerAnimated(false);
    driver.settle();
  }
}

// The store record of one page must not be lost to another page's: the
// second page asks before the first page's record has come.
TEST_F(ProductRoad, TwoPagesWhoseStoreRequestsOverlapEachGetTheirOwnStore) {
  auto& gateway = peers.productGateway;
  gateway.hold("zone/getStore");
  auto fruit = std::make_shared<WareInfoBVC>();
  fruit->wareId = "100005";
  fruit->storeId = sample::kSupermarketStoreId;
  fruit->venderId = sample::kSupermarketVenderId;
  push(fruit);
  ASSERT_TRUE(waitFor([&] { return gateway.waitingReplies("zone/getStore") == 1; })) << "asked on appearance";
  driver.advance(WareInfoBVC::kFetchDelay);
  ASSERT_TRUE(waitFor([&] { return gateway.waitingReplies("zone/getStore") == 2; })) << "and with the product";

  const auto& flower = *goodsSoldAt(sample::kFlowerStoreId).front();
  auto rose = std::make_shared<WareInfoBVC>();
  rose->wareId = flower.skuId;
  rose->storeId = sample::kFlowerStoreId;
  rose->venderId = sample::kFlowerVenderId;
  rose->storetype = WareInfoBVC::kFlowerStoreType;
  push(rose);
  ASSERT_TRUE(waitFor([&] { return gateway.waitingReplies("zone/getStore") == 3; }));
  driver.advance(WareInfoBVC::kFetchDelay);
  ASSERT_TRUE(waitFor([&] { return gateway.waitingReplies("zone/getStore") == 4; }));

  gateway.release("zone/getStore");
  ASSERT_TRUE(waitFor([&] { return fruit->storeModel && rose->storeModel; }))
      << "first: " << (fruit->storeModel ? "its store" : "none") << ", second: "
      << (rose->storeModel ? "its store" : "none");
  loadingEnds();
  EXPECT_EQ(fruit->storeModel->storeId, sample::kSupermarketStoreId);
  EXPECT_EQ(fruit->storeModel->storeName, sample::kSupermarketName);
  EXPECT_EQ(fruit->shopId, sample::kSupermarketShopId) << "taken from its own record";
  EXPECT_EQ(rose->storeModel->storeId, sample::kFlowerStoreId);
  EXPECT_EQ(rose->storeModel->storeName, "Ovra鲜花国贸店");
  EXPECT_FALSE(rose->shopId) << "the flower record names no shop";
}

// Left before its delayed fetch, the page is kept by its store request and
// fetches all the same; once that request has freed it, no loading look of
// it may stay over the screen below.
TEST_F(ProductRoad, APageLeftBeforeItsFetchLeavesNoLoadingLook) {
  auto& gateway = peers.productGateway;
  gateway.hold("zone/getStore");
  gateway.hold("product/info");
  std::weak_ptr<WareInfoBVC> left;
  {
    auto product = std::make_shared<WareInfoBVC>();
    product->wareId = "100005";
    product->storeId = sample::kSupermarketStoreId;
    product->venderId = sample::kSupermarketVenderId;
    push(product);
    left = product;
  }
  ASSERT_TRUE(driver.goBack()) << driver.lastError();
  driver.advance(WareInfoBVC::kFetchDelay);
  ASSERT_TRUE(WaitDialog::sharedWaitDialog().isLoading()) << "the fetch ran after the page was left";
  gateway.release("zone/getStore");
  // The store reply and then the page's own timers let it go; its detail
  // request goes with it, unanswered.
  ASSERT_TRUE(waitForReplies());
  for (int second = 0; second < 60 && !left.expired(); ++second) {
    driver.advance(1);
    ASSERT_TRUE(waitForReplies());
  }
  ASSERT_TRUE(left.expired());
  EXPECT_FALSE(WaitDialog::sharedWaitDialog().isLoading()) << driver.dump();
}

TEST_F(ProductRoad, NetworkLossBeforeTheDetailShowsThePageAndItsReturnReloads) {
  auto page = std::make_shared<WareInfoBVC>();
  page->wareId = "100005";
  page->storeId = sample::kSupermarketStoreId;
  page->venderId = sample::kSupermarketVenderId;
  page->shopId = sample::kSupermarketShopId;
  push(page);
  auto& center = sys::NotificationCenter::defaultCenter();
  center.post(kNetStatusChangeNotification, std::string("fail"));
  EXPECT_FALSE(page->outNetView()->isHidden()) << "no detail yet";
  driver.advance(WareInfoBVC::kFetchDelay);
  ASSERT_TRUE(answered("product/info"));
  loadingEnds();
  center.post(kNetStatusChangeNotification, std::string("fail"));
  ASSERT_TRUE(page->cartBar()->wareModel);
  const size_t infos = calls("product/info").size();
  const size_t stores = calls("zone/getStore").size();
  center.post(kNetStatusChangeNotification, std::string("work"));
  EXPECT_TRUE(page->outNetView()->isHidden());
  EXPECT_TRUE(answered("product/info", infos + 1));
  EXPECT_TRUE(answered("zone/getStore", stores + 1));
}

TEST_F(ProductRoad, ARefusedProductShowsTheServersMessage) {
  auto page = std::make_shared<WareInfoBVC>();
  page->wareId = "999999";
  page->storeId = sample::kSupermarketStoreId;
  push(page);
  driver.advance(WareInfoBVC::kFetchDelay);
  ASSERT_TRUE(answered("product/info"));
  const auto& overlay = WaitDialog::sharedWaitDialog().HUDialog();
  ASSERT_TRUE(waitFor([&] { return overlay && overlay->labelText() == "失败"; }));
  EXPECT_EQ(overlay->detailsLabelText(), "商品不存在");
  EXPECT_FALSE(page->wareModel);
}

// The page's loading dialog gives way to the failure message, which then
// stays about a second and fades like any other: nothing is left over the
// page to take its taps.
TEST_F(ProductRoad, AFailedDetailMessageGoesAndLeavesThePageFree) {
  struct Case {
    const char* what;
    std::string wareId;
    std::optional<Reply> reply;
    std::string title;
  };
  Reply cutOff = Reply::json("{}");
  cutOff.dropAfterBytes = 0;
  const Case cases[] = {
      {"connection failure", "100005", cutOff, "网络不给力~"},
      {"refused", "999999", std::nullopt, "失败"},
  };
  const auto handler = peers.productGateway.handlerOf("product/info");
  for (const auto& c : cases) {
    if (c.reply) {
      peers.productGateway.answerRaw("product/info", *c.reply);
    } else {
      peers.productGateway.on("product/info", handler);
    }
    auto page = std::make_shared<WareInfoBVC>();
    page->wareId = c.wareId;
    page->storeId = sample::kSupermarketStoreId;
    const size_t asked = calls("product/info").size();
    push(page);
    driver.advance(WareInfoBVC::kFetchDelay);
    ASSERT_TRUE(answered("product/info", asked + 1)) << c.what;
    std::shared_ptr<ui::ProgressOverlay> overlay;
    ASSERT_TRUE(waitFor([&] {
      overlay = WaitDialog::sharedWaitDialog().HUDialog();
      return overlay && overlay->labelText() == c.title;
    })) << c.what;
    // The message counts down, then fades.
    EXPECT_TRUE(waitFor([&] { return !overlay->window() || !ui::Driver::isVisible(*overlay); }))
        << c.what << ": the message still covers the page";
    EXPECT_FALSE(WaitDialog::sharedWaitDialog().isLoading()) << c.what;
    homeStack()->popViewControllerAnimated(false);
    driver.settle();
  }
}

TEST_F(ProductRoad, EachPageHearsOnlyItsOwnCount) {
  peers.world.locked([&](Json& world) {
    world["carts"][cartUuid()] = Json::array({Json{{"skuId", "100005"}, {"num", 2}, {"checkType", "1"}, {"suitType", "0"}}});
  });
  auto first = openProduct("100005");
  ASSERT_TRUE(answered("searchmrv/getRecommendSkus"));
  loadingEnds();
  // A's count is asked again and B is pushed before the answer comes.
  const size_t counts = calls("cart/skuCount").size();
  first->getCartShopSkuCount();
  ASSERT_TRUE(driver.tap(first->recommendView()->backgroundScroll()->subviews().front())) << driver.lastError();
  driver.settle();
  auto second = page();
  ASSERT_NE(second, first);
  ASSERT_NE(second->wareId, "100005");
  ASSERT_TRUE(answered("cart/skuCount", counts + 2));
  driver.advance(1);
  EXPECT_EQ(first->header()->wareInfoView()->wareCount(), 2);
  EXPECT_EQ(second->header()->wareInfoView()->wareCount(), 0);
}

// The second of two quick taps finds the button disabled: one add, and one
// click recorded.
TEST_F(ProductRoad, QuickTapsAddOnceAndRecordOnlyTheTapThatAdds) {
  signIn();
  auto product = openProduct("100005");
  // The first add is still running at the second tap, however fast the machine.
  peers.productGateway.hold("cart/addItem");
  const auto add = product->header()->wareInfoView()->goCarBtn();
  ASSERT_TRUE(driver.tap(add));
  ASSERT_TRUE(repliesWaiting("cart/addItem", 1));
  EXPECT_FALSE(driver.tap(add)) << "the button waits for the add";
  peers.productGateway.release("cart/addItem");
  ASSERT_TRUE(answered("cart/addItem"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls("cart/addItem").size(), 1u);
  EXPECT_TRUE(waitFor([&] { return clicksOf("changeShopCartCount").size() == 1; }));
}

TEST_F(ProductRoad, AnEmptyRecommendationLeavesThePageForGood) {
  peers.productGateway.answer("searchmrv/getRecommendSkus", Json::array());
  auto product = openProduct("100005");
  ASSERT_TRUE(answered("searchmrv/getRecommendSkus"));
  driver.advance(1);
  EXPECT_TRUE(product->recommendView()->isEmpty);
  EXPECT_FALSE(product->recommendView()->superview());
  EXPECT_EQ(product->sections().size(), 2u);
  product->resetSubViewsHeight();
  EXPECT_FALSE(product->recommendView()->superview()) << "a reload does not place it again";
}

TEST_F(ProductRoad, ALoginFromThePageReturnsToTheRootAndSaysSo) {
  auto product = openProduct("100005");
  bool told = false;
  auto& center = sys::NotificationCenter::defaultCenter();
  sys::ScopedObserver observer(center, center.addObserver(WareInfoBVC::kLoginGoneNotification,
                                                          [&told](const auto&) { told = true; }));
  EXPECT_EQ(run("tap 加入购物车"), "ok");
  driver.advance(1);
  ASSERT_TRUE(driver.find<LoginView>());
  ASSERT_TRUE(LoginView::shareInstance().telBlock);
  LoginView::shareInstance().telBlock();
  driver.advance(1);
  EXPECT_TRUE(told);
  EXPECT_EQ(homeStack()->viewControllers().size(), 1u);
}

// A detail that fails after the user has gone on from the page ends nothing
// of the screen now shown: the failure's message waits under that screen's
// look, which stays until that screen ends it; then the message goes.
TEST_F(ProductRoad, ALateFailedDetailLeavesTheLookOfTheScreenPushedOverThePage) {
  Reply cutOff = Reply::json("{}");
  cutOff.dropAfterBytes = 0;
  struct Case {
    const char* what;
    std::string wareId;
    std::optional<Reply> reply;
    std::string title;
  };
  const Case cases[] = {
      {"refused", "999999", std::nullopt, "失败"},
      {"connection failure", "100005", cutOff, "网络不给力~"},
  };
  auto& gateway = peers.productGateway;
  const auto& dialog = WaitDialog::sharedWaitDialog();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.reply) gateway.answerRaw("product/info", *c.reply);
    gateway.hold("product/info");
    auto product = pushProduct(c.wareId);
    ASSERT_TRUE(repliesWaiting("product/info", 1));
    auto next = std::make_shared<ScreenWithItsOwnLook>();
    push(next);
    ASSERT_TRUE(loadingShown());
    gateway.release("product/info");
    ASSERT_TRUE(waitFor([&] { return dialog.HUDialog() && dialog.HUDialog()->labelText() == c.title; }, 10));
    driver.advance(3);
    EXPECT_TRUE(dialog.isLoading()) << "the next screen's look still holds the dialog";
    next->stopLoading();
    driver.advance(3);
    EXPECT_FALSE(dialog.HUDialog()) << "its end lets the message go";
    homeStack()->popToRootViewControllerAnimated(false);
    driver.settle();
  }
}

// While an add runs the header's "加入购物车" takes no tap, and shows it by
// being disabled; the add's end, whatever it brought, enables it again.
TEST_F(ProductRoad, TheAddButtonIsDisabledWhileItsAddRuns) {
  signIn();
  auto product = pushProduct("100005");
  ASSERT_TRUE(waitFor([&] { return product->wareModel && !WaitDialog::sharedWaitDialog().isLoading(); }, 10));
  driver.advance(1);
  const auto add = product->header()->wareInfoView()->goCarBtn();
  for (const auto& end : addEnds()) {
    SCOPED_TRACE(end.what);
    const size_t asked = holdAdds(end);
    ASSERT_TRUE(driver.tap(add)) << driver.lastError();
    ASSERT_TRUE(repliesWaiting("cart/addItem", 1));
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(driver.tap(add)) << "a tap meanwhile finds it disabled";
    releaseAdds();
    ASSERT_TRUE(waitFor([&] { return add->isEnabled(); }, 10)) << "the add's end enables it";
    EXPECT_EQ(calls("cart/addItem").size(), asked + 1);
    EXPECT_EQ(alertMessage(), end.reply ? "库存不足" : "") << "a refusal says why";
    if (driver.alert()) {
      EXPECT_EQ(run("alert 确定"), "ok");
    }
  }
}

// An add of one goods runs once at a time wherever the goods shows: while
// the goods list's add of 烟台苹果 runs, the product page opened from its
// cell takes no add, and while the page's add runs, the list's button of
// that goods takes none once the shopper is back; other goods stay free.
// The add's end, whatever it brought, frees both.
TEST_F(ProductRoad, AGoodsAddRunsOnceWhereverTheGoodsShows) {
  signIn();
  openFruit();
  auto grid = std::dynamic_pointer_cast<GoodsListMainViewController>(top())->grid();
  const auto gridAdd = [&](int row) {
    auto cell = std::dynamic_pointer_cast<GoodsListViewCell>(grid->collectionView()->cellForItemAtIndexPath({0, row}));
    return cell ? cell->add2CatBtn : nullptr;
  };
  const int apple = 1;
  const auto openApple = [&] {
    EXPECT_EQ(run("item 0 1"), "ok");
    driver.advance(WareInfoBVC::kFetchDelay);
    EXPECT_TRUE(waitFor([&] { return page() && page()->wareModel && !loadingShown(); }, 10));
    driver.advance(1);
    return page()->header()->wareInfoView()->goCarBtn();
  };
  // A refusal shows its message on whichever screen added: it goes before
  // the next add.
  const auto messagesGo = [&] {
    ASSERT_TRUE(waitFor([] { return !loadingShown(); }, 10));
    if (driver.alert()) {
      EXPECT_EQ(run("alert 确定"), "ok");
    }
    driver.advance(3);
  };
  for (const auto& end : addEnds()) {
    SCOPED_TRACE(end.what);
    size_t asked = holdAdds(end);
    ASSERT_TRUE(driver.tap(gridAdd(apple))) << driver.lastError();
    ASSERT_TRUE(repliesWaiting("cart/addItem", 1));
    auto pageAdd = openApple();
    EXPECT_FALSE(pageAdd->isEnabled()) << "the list's add of the goods runs";
    EXPECT_FALSE(driver.tap(pageAdd));
    releaseAdds();
    EXPECT_TRUE(waitFor([&] { return pageAdd->isEnabled(); }, 10)) << "the add's end frees the page's button";
    EXPECT_EQ(calls("cart/addItem").size(), asked + 1);
    messagesGo();

    asked = holdAdds(end);
    ASSERT_TRUE(driver.tap(pageAdd)) << driver.lastError();
    ASSERT_TRUE(repliesWaiting("cart/addItem", 1));
    pageAdd.reset();
    homeStack()->popViewControllerAnimated(false);
    driver.settle();
    ASSERT_EQ(top()->className(), "GoodsListMainViewController");
    EXPECT_FALSE(gridAdd(apple)->isEnabled()) << "the page's add of the goods runs";
    EXPECT_TRUE(gridAdd(0)->isEnabled()) << "another goods stays free";
    EXPECT_FALSE(driver.tap(gridAdd(apple)));
    releaseAdds();
    EXPECT_TRUE(waitFor([&] { return gridAdd(apple)->isEnabled(); }, 10)) << "the add's end frees the list's button";
    EXPECT_EQ(calls("cart/addItem").size(), asked + 1);
    messagesGo();
  }
}

}  // namespace
}  // namespace mirevo::testing
