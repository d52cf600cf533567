// The early first screen opened at the prompt: its banner over the sample
// picture host, its channel tiles and its shop buttons with the screens
// they push.
#include "Classes/App/MainViewController.h"

#include <gtest/gtest.h>

#include "Classes/Store/FreshViewController.h"
#include "Classes/Store/StoreManager.h"
#include "Classes/Takeaway/TakeOrderVC.h"
#include "Classes/Takeaway/TakeWayHomeVC.h"
#include "OpenableScreens.h"
#include "tests/Classes/Home/HomeTestSupport.h"

namespace mirevo::testing {
namespace {

// Opens MainViewController through the console's openScreen on the home stack, after the home list
// has loaded.
class MainScreen : public HomeScreenTest {
 protected:
  std::shared_ptr<MainViewController> open() {
    launchToHome();
    // Waiting for the home table's data keeps the launch steps from running into the screen being
    // opened.
    EXPECT_TRUE(waitForThenRest([&] { return home() && home()->table && !home()->dataArr.empty(); }));
    // Clears any dialog left over from launch so the opened screen ends up on top.
    dialogGone();
    EXPECT_EQ(console::openScreen("MainViewController", homeStack()), "ok");
    // One second of driven time lets the push finish before top() is read.
    driver.advance(1);
    // Null when the top screen is not a MainViewController; every test asserts on it first.
    return std::dynamic_pointer_cast<MainViewController>(top());
  }
  void backTo(const std::shared_ptr<MainViewController>& screen) {
    // Pops without animation and clears any dialog the visited screen left, so each loop pass
    // starts from the same state.
    homeStack()->popToViewController(screen.get(), false);
    dialogGone();
  }
};

TEST_F(MainScreen, ShowsTheBannerTheChannelTilesAndTheShopRow) {
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), "Mirevo");
  EXPECT_TRUE(homeStack()->isNavigationBarHidden());

  const auto& banner = screen->scrollView;
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->frame(), (ui::Rect{0, 50, 320, 150}));
  EXPECT_EQ(banner->imageUrlArray(), MainViewController::bannerPictures());
  EXPECT_EQ(banner->imageUrlArray().front(), peers.pictures.url("/banner/main/1.png"));
  EXPECT_EQ(banner->centerTitleLabel()->text(), "222");
  // The page control lies in bgScrollView rather than in the banner, at its lower right: 260 + 60
  // = 320, the screen's width, and 180 + 20 = 200, the banner's bottom edge.
  EXPECT_EQ(banner->pageControl()->frame(), (ui::Rect{260, 180, 60, 20}));
  EXPECT_EQ(banner->pageControl()->superview(), screen->bgScrollView);
  EXPECT_EQ(banner->pageControl()->currentPageIndicatorTintColor, ui::Color::purpleColor());
  EXPECT_TRUE(banner->isMoveTimerRunning());
  EXPECT_TRUE(waitFor([&] { return banner->centerImageView()->image().has_value(); }))
      << "the picture host serves the banner";

  const struct {
    double x;
    const char* name;
    const char* count;
  } tiles[] = {{30, "生鲜Ovra", "43个市场"}, {130, "超市Ovra", "26个超市"}, {230, "美食Ovra", "30个店铺"}};
  ASSERT_EQ(screen->itemArray.size(), std::size(tiles));
  for (size_t i = 0; i < std::size(tiles); ++i) {
    const auto& item = screen->itemArray[i];
    EXPECT_EQ(item->frame(), (ui::Rect{tiles[i].x, 210, 60, 100}));
    EXPECT_EQ(item->nameLabel->text(), tiles[i].name);
    EXPECT_EQ(item->countLabel->text(), tiles[i].count);
    // Tags 1100 to 1102 are what the later tests use to find and tap the tiles.
    EXPECT_EQ(item->iconButton->tag, 1100 + static_cast<int>(i));
  }
  ASSERT_EQ(screen->shopArray.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // Buttons 70 wide with 8-point gaps: x = 8 + 78·i gives 8, 86, 164 and 242, and the last one
    // ends at 312.
    EXPECT_EQ(screen->shopArray[i]->frame(), (ui::Rect{8 + 78.0 * static_cast<double>(i), 310, 70, 70}));
  }
}

TEST_F(MainScreen, TilesOpenTheFreshFoodHomeOrTheRestaurantFinder) {
  auto screen = open();
  ASSERT_TRUE(screen);
  // Tags 1100 and 1101 open the fresh-food home; 1102 opens the restaurant finder.
  const std::pair<int, bool> tiles[] = {{1100, true}, {1101, true}, {1102, false}};
  for (const auto& [tag, fresh] : tiles) {
    ASSERT_TRUE(driver.tap(driver.findByTag(tag))) << tag << ": " << driver.lastError();
    driver.advance(1);
    if (fresh) {
      EXPECT_TRUE(std::dynamic_pointer_cast<FreshViewController>(top())) << tag;
    } else {
      EXPECT_TRUE(std::dynamic_pointer_cast<TakeWayHomeVC>(top())) << tag;
    }
    EXPECT_FALSE(homeStack()->isNavigationBarHidden()) << "the opened screen keeps its way back";
    backTo(screen);
    EXPECT_TRUE(homeStack()->isNavigationBarHidden());
  }
}

// Opened before any store is entered, the fresh-food home names no store:
// the world answers with the store that serves the sample place.
TEST_F(MainScreen, TheStoreTilesLeadToAStoreTheWorldHolds) {
  auto screen = open();
  ASSERT_TRUE(screen);
  // Precondition: with no store entered, the store must come from the sample place's answer.
  ASSERT_EQ(StoreManager::shareInstance().storeId, "") << "no store entered yet";
  for (const int tag : {1100, 1101}) {
    ASSERT_TRUE(driver.tap(driver.findByTag(tag))) << tag << ": " << driver.lastError();
    auto fresh = std::dynamic_pointer_cast<FreshViewController>(top());
    ASSERT_TRUE(fresh) << tag;
    // Waiting for either store info or a message means a failure shows up in the message check
    // below rather than as a timeout.
    ASSERT_TRUE(waitFor([&] { return fresh->storeInfo() || !message().empty(); })) << tag;
    EXPECT_EQ(message(), "") << tag;
    ASSERT_TRUE(fresh->storeInfo()) << tag;
    EXPECT_EQ(fresh->storeInfo()->storeId, sample::kSupermarketStoreId) << tag;
    EXPECT_EQ(fresh->title(), sample::kSupermarketName) << tag;
    EXPECT_TRUE(waitFor([&] { return !fresh->goodsTypes().empty(); })) << tag << ": its goods types show";
    backTo(screen);
  }
}

TEST_F(MainScreen, EveryShopButtonOpensARestaurantMenuWithTheTabBarHidden) {
  auto screen = open();
  ASSERT_TRUE(screen);
  // Tags 2100 to 2103 are the four shop buttons.
  for (int tag = 2100; tag <= 2103; ++tag) {
    ASSERT_TRUE(driver.tap(driver.findByTag(tag))) << tag << ": " << driver.lastError();
    driver.advance(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<TakeOrderVC>(top())) << tag;
    EXPECT_FALSE(app->tabbarController->isTabBarShown()) << tag;
    backTo(screen);
  }
}

TEST_F(MainScreen, AShopButtonsMenuAsksForItsDishesAndStopsLoading) {
  auto screen = open();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(driver.tap(driver.findByTag(2100))) << driver.lastError();
  driver.advance(1);
  auto menu = std::dynamic_pointer_cast<TakeOrderVC>(top());
  ASSERT_TRUE(menu);
  // Opened without a restaurant, it asks with every field 0, as for a
  // restaurant record that holds nothing.
  ASSERT_TRUE(waitForThenRest([&] { return !calls("ovrameishi/address/foodlist").empty(); }))
      << "no menu was asked for";
  // The wait above guarantees a call exists, so the body is read directly.
  EXPECT_EQ(*calls("ovrameishi/address/foodlist").front().body,
            (Json{{"cityId", 0}, {"areaId", 0}, {"restaurantId", 0}}));
  ASSERT_TRUE(waitForThenRest([&] { return !menu->foodCatagoryArray.empty(); })) << driver.dump();
  EXPECT_TRUE(waitForThenRest([] { return !WaitDialog::sharedWaitDialog().isLoading(); })) << "the loading ends";
}

TEST_F(MainScreen, LeavingTheScreenStopsTheBanner) {
  auto screen = open();
  ASSERT_TRUE(screen);
  // A weak reference lets the test watch the banner being freed without keeping it alive itself.
  std::weak_ptr<AdScrollView> banner = screen->scrollView;
  ASSERT_TRUE(driver.tap(driver.findByTag(2100)));
  driver.advance(1);
  // Covering the screen with the menu takes the banner out of the window, which stops its move
  // timer.
  EXPECT_FALSE(banner.lock()->isMoveTimerRunning()) << "out of the window under the menu";
  homeStack()->popToRootViewControllerAnimated(false);
  // After the pop, the test's own pointer is the last holder, so dropping it should free the
  // screen and its banner.
  screen.reset();
  driver.advance(1);
  EXPECT_TRUE(banner.expired());
  // Driving ten more seconds runs past any timer the banner had scheduled, now that it is gone.
  driver.advance(10);
}

}  // namespace
}  // namespace mirevo::testing
