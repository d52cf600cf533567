// The flower road from the home: the flower list with its delivery bar,
// carousel and cards, the pull-down reload with a new banner list, a card's
// product page, the cart and the flower checkout, against the sample world
// on the virtual clock.
#include <gtest/gtest.h>

#include "Classes/App/WebViewController.h"
#include "Classes/Cart/ShoppingCarVC.h"
#include "Classes/Flower/FlowerListViewController.h"
#include "Classes/Flower/FlowerMainViewController.h"
#include "Classes/Flower/FlowerSettleInfoCell.h"
#include "Classes/Flower/FlowerSettleViewController.h"
#include "Classes/Store/StoreManager.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "Classes/Cart/ShoppingCartBarView.h"
#include "OpenableScreens.h"
#include "platform/sys/Reachability.h"
#include "platform/ui/DriverConsole.h"
#include "tests/Classes/Home/HomeTestSupport.h"

namespace mirevo::testing {
namespace {

class FlowerListRoad : public HomeScreenTest {
 protected:
  // Runs one console line against the driver and returns its answer, "ok" on success.
  std::string run(const std::string& line) { return ui::DriverConsole(driver).run(line); }
  // The home at the sample place, signed in once it shows, then 鲜花Ovra.
  std::shared_ptr<FlowerListViewController> openList() {
    launchToHome();
    EXPECT_TRUE(waitForThenRest([&] { return home() && home()->table && !home()->dataArr.empty(); }));
    signIn();
    // Tapping the home entry through the console and advancing one second leaves the flower list
    // on top.
    EXPECT_EQ(run("tap #1902"), "ok");
    driver.advance(1);
    auto list = std::dynamic_pointer_cast<FlowerListViewController>(top());
    EXPECT_TRUE(list);
    if (list) {
      // Waits for both the items and the carousel, so cards and the banner exist before any test
      // touches them.
      EXPECT_TRUE(waitForThenRest([&] { return !list->items().empty() && list->bannerView(); }));
    }
    return list;
  }
  // The cell at row `row` of section 0. It is null when that row has no cell or the cell is not a
  // flower card.
  std::shared_ptr<FlowerListItemCell> card(const std::shared_ptr<FlowerListViewController>& list, int row) {
    return std::dynamic_pointer_cast<FlowerListItemCell>(list->tableView()->cellForRowAtIndexPath({0, row}));
  }
};

TEST_F(FlowerListRoad, FromTheHomeThroughTheListAndAProductToTheCheckout) {
  auto list = openList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->title(), "鲜花Ovra");
  EXPECT_EQ(list->addressView()->label->text(), "送至:国贸大厦");
  EXPECT_EQ(list->bannerView()->total, 2);
  auto first = card(list, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->nameLabel->text(), "红玫瑰 11枝");
  EXPECT_EQ(first->wordsLabel->text(), "热恋");
  // The card's price keeps a space after the sign, unlike the checkout line's "￥158.00".
  EXPECT_EQ(first->priceLabel->text(), "￥ 158.00");

  // The pull: the indicator ends after 0.5 s; the new banner list brings a
  // new carousel, whose tap opens its own page.
  const auto firstCarousel = list->bannerView();
  // Scrolled to the top, so that the drag from 100 to 250 is a pull-down that starts the refresh.
  list->tableView()->setContentOffset({0, 0});
  ASSERT_TRUE(driver.drag(list->tableView(), {160, 100}, {160, 250}));
  ASSERT_TRUE(driver.release());
  driver.advance(0.3);
  ASSERT_EQ(list->refresher()->refreshingDirection(), 1);
  // The banner call count is taken before the refresh ends, so the wait below sees the reload's
  // own request.
  const size_t banners = calls("eshop/getImgsByPosition").size();
  driver.advance(0.5);
  EXPECT_EQ(list->refresher()->refreshingDirection(), 0) << "ended 0.5 s after the pull";
  ASSERT_TRUE(waitForThenRest([&] { return calls("eshop/getImgsByPosition").size() > banners; }));
  // Compares pointers: the reload must install a new carousel object, not update the old one.
  ASSERT_TRUE(waitForThenRest([&] { return list->bannerView() != firstCarousel; }));
  auto carousel = list->bannerView();
  EXPECT_EQ(carousel->total, 3);
  EXPECT_FALSE(firstCarousel->window()) << "the old carousel left the screen";
  // The page index follows the carousel's current page offset by 3, so page 0 gives
  // flower-activity-3.html.
  const std::string page =
      peers.pictures.url("/page/flower-activity-" + std::to_string(3 + carousel->page) + ".html");
  list->tableView()->setContentOffset({0, 0});
  driver.advance(1);
  // Taps the loop scroller's middle page, the one on screen.
  ASSERT_TRUE(driver.tap(carousel->scrView->viewWithTag(ScrLoop::kMiddlePageTag))) << driver.lastError();
  driver.advance(1);
  auto web = std::dynamic_pointer_cast<WebViewController>(top());
  ASSERT_TRUE(web);
  EXPECT_EQ(web->url, page) << "the activity page on the loopback page host";
  ASSERT_EQ(run("back"), "ok");
  driver.advance(1);

  // A card: the product page of the flower shop, its words shown.
  ASSERT_TRUE(driver.tap(card(list, 0)->tapArea)) << driver.lastError();
  driver.advance(1);
  auto product = std::dynamic_pointer_cast<WareInfoBVC>(top());
  ASSERT_TRUE(product);
  EXPECT_EQ(product->storetype, 6);
  EXPECT_EQ(product->wareId, "60100001");
  EXPECT_EQ(product->flowerDes, "热恋");
  // Without a store change, the product page uses the current store.
  EXPECT_EQ(product->storeId, StoreManager::shareInstance().storeId);
  ASSERT_TRUE(waitForThenRest([&] { return shows("花语:热恋"); })) << driver.dump();

  // Into the cart, then the checkout of the flower shop.
  ASSERT_TRUE(waitForThenRest([] { return !WaitDialog::sharedWaitDialog().isLoading(); }));
  // Gives the product page time to settle before the cart button is tapped.
  driver.advance(3);
  EXPECT_EQ(run("tap 加入购物车"), "ok");
  ASSERT_TRUE(waitForThenRest([&] { return !calls("cart/addItem").empty(); }));
  driver.advance(2);
  ASSERT_TRUE(driver.tap(product->cartBar()->goCarBtn())) << driver.lastError();
  driver.advance(1);
  auto cart = std::dynamic_pointer_cast<ShoppingCarVC>(top());
  ASSERT_TRUE(cart);
  ASSERT_TRUE(waitForThenRest([&] { return shows("去结算") && !calls("cart/query").empty(); }));
  driver.advance(3);
  EXPECT_EQ(run("tap 去结算"), "ok");
  driver.advance(1);
  auto checkout = std::dynamic_pointer_cast<FlowerSettleViewController>(top());
  ASSERT_TRUE(checkout);
  // Waits for both the order info and the delivery days before reading the checkout table.
  ASSERT_TRUE(waitForThenRest([&] { return checkout->infoModel && !checkout->deliveryPlan().days.empty(); }));
  // Row 1 of section 1 holds the first product line.
  auto line = std::dynamic_pointer_cast<FlowerSettleInfoCell>(checkout->tableView()->cellForRowAtIndexPath({1, 1}));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->titleLabel->text(), "红玫瑰 11枝");
  EXPECT_EQ(line->subTitleLabel->text(), "￥158.00");
}

// Opens the container from the console without signing in. Its list child must still load the
// sample flower shop's five items.
TEST_F(FlowerListRoad, TheContainerOpenedAtThePromptListsTheFlowerShopsFlowers) {
  launchToHome();
  ASSERT_EQ(console::openScreen("FlowerMainViewController", homeStack()), "ok");
  driver.advance(1);
  auto container = std::dynamic_pointer_cast<FlowerMainViewController>(top());
  ASSERT_TRUE(container);
  std::shared_ptr<FlowerListViewController> list;
  for (const auto& child : container->childViewControllers()) {
    if (auto shown = std::dynamic_pointer_cast<FlowerListViewController>(child)) list = shown;
  }
  ASSERT_TRUE(list);
  ASSERT_TRUE(waitForThenRest([&] { return !list->items().empty(); })) << driver.dump();
  EXPECT_EQ(list->items().size(), 5u);
  EXPECT_EQ(list->currentStore().storeId.value_or(""), sample::kFlowerStoreId);
}

TEST_F(FlowerListRoad, AFinishedPullLetsTheListSpringBack) {
  auto list = openList();
  ASSERT_TRUE(list);
  auto table = list->tableView();
  ASSERT_TRUE(card(list, 0));
  // The first card's screen position before the pull, compared after the refresh ends.
  const double cardTop = card(list, 0)->convertPointToScreen({0, 0}).y;
  ASSERT_TRUE(driver.drag(table, {160, 100}, {160, 250}));
  ASSERT_TRUE(driver.release());
  driver.advance(0.3);
  ASSERT_EQ(list->refresher()->refreshingDirection(), 1);
  EXPECT_TRUE(shows("正在加载..."));
  const size_t recommended = calls("zone/getRecommendListByZone").size();
  // The list rests pinned, then the reload ends the refresh.
  driver.advance(1);
  ASSERT_EQ(list->refresher()->refreshingDirection(), 0);
  ASSERT_TRUE(waitForThenRest([&] { return calls("zone/getRecommendListByZone").size() > recommended; }));
  driver.advance(1);

  // After the refresh ends, both the inset and the offset return to 0, so the table is not left
  // pinned.
  EXPECT_EQ(table->contentInset().top, 0);
  EXPECT_EQ(table->contentOffset(), (ui::Point{0, 0})) << "not left pulled down";
  EXPECT_FALSE(shows("下拉刷新"));
  EXPECT_FALSE(shows("正在加载..."));
  auto first = card(list, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->convertPointToScreen({0, 0}).y, cardTop) << "the first card is back where it was";
}

TEST_F(FlowerListRoad, WithoutTheNetworkNothingIsAskedAndACardKeepsTheStoreItLoadedWith) {
  auto list = openList();
  ASSERT_TRUE(list);
  // The store the list loaded with is captured before the current store is switched to the
  // supermarket.
  const auto shop = list->currentStore();
  StoreManager::shareInstance().storeId = sample::kSupermarketStoreId;
  auto first = card(list, 0);
  ASSERT_TRUE(first);
  ASSERT_TRUE(driver.tap(first->tapArea)) << driver.lastError();
  driver.advance(1);
  auto product = std::dynamic_pointer_cast<WareInfoBVC>(top());
  ASSERT_TRUE(product);
  // The product page takes the card's loaded store and vender, not the store switched in just
  // before.
  EXPECT_EQ(product->storeId, shop.storeId.value_or("?"));
  EXPECT_EQ(product->venderId, shop.venderId.value_or("?"));

  // Offline: a new list shows its no-network page at once and asks nothing.
  sys::NetworkConditions::shared().set(sys::NetworkStatus::NotReachable);
  ASSERT_TRUE(driver.waitForRest());
  // The request count before the offline list is pushed; it must not grow.
  const size_t lists = calls("zone/getRecommendListByZone").size();
  // Pushed without animation. The no-network page is visible, no list is requested and the list
  // stays empty.
  auto offline = std::make_shared<FlowerListViewController>();
  homeStack()->pushViewController(offline, false);
  driver.advance(1);
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(driver.isVisible(*offline->outNetView()));
  EXPECT_EQ(calls("zone/getRecommendListByZone").size(), lists);
  EXPECT_TRUE(offline->items().empty());
}

}  // namespace
}  // namespace mirevo::testing
