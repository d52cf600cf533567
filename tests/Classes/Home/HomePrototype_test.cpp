// The simpler home beside the running one: its store row, its banner data
// from the resource list, and the screen opened at the prompt, whose three
// buttons push their screens over a hidden tab bar.
#include <gtest/gtest.h>

#include "Classes/Address/AddressManagerVC.h"
#include "Classes/Home/AdDataModel.h"
#include "Classes/Home/HomeCell.h"
#include "Classes/Home/HomeViewController.h"
#include "Classes/Store/StoreListVC.h"
#include "Classes/SuperMarket/SuperMarketInfoViewController.h"
#include "Classes/Takeaway/TakeWayHomeVC.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "Common/CommonFunction.h"
#include "OpenableScreens.h"
#include "platform/sys/Settings.h"
#include "tests/Classes/Home/HomeTestSupport.h"
#include "tests/support/TemporaryDirectory.h"

namespace mirevo::testing {
namespace {

// Each store shares the same logo URL, which the icon check below reads back. The distance
// defaults to 850.
NearStoreModel store(OptionalText name, OptionalText deliveryType, int64_t distance = 850) {
  NearStoreModel model;
  model.stationName = std::move(name);
  model.deliveryServiceType = std::move(deliveryType);
  model.fullLogoUrl = "http://127.0.0.1:9/logo.png";
  model.distance = distance;
  return model;
}

TEST(HomeCell, OnlyOneHourStoresShowTheBadge) {
  // The badge shows only for the exact text "2". Padding, a leading zero, an empty text or a
  // missing value all hide it.
  const std::pair<OptionalText, bool> cases[] = {
      {"2", true}, {"1", false}, {"", false}, {std::nullopt, false}, {"2 ", false}, {"02", false},
  };
  // One cell is reused across all cases, so each fill must set the badge's visibility again rather
  // than only showing it.
  HomeCell cell;
  for (const auto& [type, shown] : cases) {
    cell.setHomeCellData(store("望京店", type));
    EXPECT_EQ(!cell.oneHourBadge()->isHidden(), shown) << type.value_or("(missing)");
    EXPECT_EQ(!cell.hourLabel()->isHidden(), shown) << type.value_or("(missing)");
  }
  EXPECT_EQ(cell.hourLabel()->text(), HomeCell::kOneHourText);
}

TEST(HomeCell, TheNameLabelFitsItsNameUpTo250PointsAndTheBadgeAndDistanceFollow) {
  HomeCell cell;
  const auto font = cell.shopTitle()->font();
  const std::string shortName = "望京店";
  const std::string longName = "北京市朝阳区望京街道望京西园三区某某超市连锁旗舰店";
  // This guards that the long name really exceeds 250 points, so the cap is exercised.
  ASSERT_GT(CommonFunction::getStringSize(longName, 1e6, font).width, 250);

  cell.setHomeCellData(store(shortName, "2", 1234));
  const double shortWidth = CommonFunction::getStringSize(shortName, 250, font).width;
  // The name label takes the name's measured width, capped at 250 points. The badge starts 5
  // points after the label, and the distance is written as metres at a fixed frame.
  EXPECT_EQ(cell.shopTitle()->frame(), (ui::Rect{59, 15, shortWidth, 15}));
  EXPECT_EQ(cell.oneHourBadge()->frame(), (ui::Rect{59 + shortWidth + 5, 13, 54, 20}));
  EXPECT_EQ(cell.distanceLabel()->text(), "1234m");
  EXPECT_EQ(cell.distanceLabel()->frame(), (ui::Rect{59, 36, 100, 13}));
  EXPECT_EQ(cell.iconView()->imageURL(), "http://127.0.0.1:9/logo.png");

  cell.setHomeCellData(store(longName, "2"));
  EXPECT_EQ(cell.shopTitle()->frame().width(), 250);
  // Once the name is capped, the badge starts at 59 + 250 + 5 = 314, and the hour label shares the
  // badge's frame.
  EXPECT_EQ(cell.oneHourBadge()->frame().minX(), 59 + 255);
  EXPECT_EQ(cell.hourLabel()->frame(), cell.oneHourBadge()->frame());

  // A missing name gives an empty, zero-width label, and a distance of 0 still shows "0m".
  cell.setHomeCellData(store(std::nullopt, std::nullopt, 0));
  EXPECT_EQ(cell.shopTitle()->text(), "");
  EXPECT_EQ(cell.shopTitle()->frame().width(), 0);
  EXPECT_EQ(cell.distanceLabel()->text(), "0m");
}

TEST(AdDataModel, ReadsPictureNamesAndTitlesFromTheShippedList) {
  // The names-only reader leaves the title list empty, while the other reader fills both lists
  // from the same resource.
  const auto names = AdDataModel::adDataModelWithImageName();
  ASSERT_TRUE(names) << names.error().message;
  EXPECT_EQ((*names)->imageNameArray(),
            (std::vector<std::string>{"ad_banner_1.png", "ad_banner_2.png", "ad_banner_3.png"}));
  EXPECT_TRUE((*names)->adTitleArray().empty());

  const auto both = AdDataModel::initWithImageNameAndAdTitleArray();
  ASSERT_TRUE(both) << both.error().message;
  EXPECT_EQ((*both)->imageNameArray(), (*names)->imageNameArray());
  EXPECT_EQ((*both)->adTitleArray(), (std::vector<std::string>{"新鲜到家", "一小时送达", "天天特价"}));
}

TEST(AdDataModel, AListOfTheWrongShapeOrNoListIsAClearError) {
  const auto wrap = [](const std::string& body) { return "<plist>" + body + "</plist>"; };
  // Each case gives the list's text and whether titles are expected. Rejected shapes include a
  // non-array root, an empty array, a non-string entry, a single inner array when titles are
  // expected, a flat list of strings, and broken markup. Every failure carries a non-empty
  // message.
  const struct {
    std::string text;
    bool withTitles;
  } cases[] = {
      {wrap("<dict/>"), false},
      {wrap("<array/>"), false},
      {wrap("<array><array><integer>1</integer></array></array>"), false},
      {wrap("<array><array><string>a</string></array></array>"), true},
      {wrap("<array><string>a</string><string>b</string></array>"), true},
      {"<plist><array>", false},
  };
  for (const auto& c : cases) {
    const auto model = AdDataModel::fromPropertyList(c.text, c.withTitles);
    ASSERT_FALSE(model) << c.text;
    EXPECT_FALSE(model.error().message.empty());
  }
  // The same single inner array that fails when titles are expected passes as names only.
  const auto namesOnly = AdDataModel::fromPropertyList(wrap("<array><array><string>a</string></array></array>"), false);
  ASSERT_TRUE(namesOnly);
  EXPECT_EQ((*namesOnly)->imageNameArray(), std::vector<std::string>{"a"});

  TemporaryDirectory empty("adplist");
  // Pointing the resource directory at an empty folder makes the list missing, which is reported
  // with kAdDataModelErrorDomain.
  sys::Settings::overrideForTesting("RESOURCES_DIR", empty.path().string());
  const auto missing = AdDataModel::adDataModelWithImageName();
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().domain, kAdDataModelErrorDomain);
}

class HomePrototype : public HomeScreenTest {
 protected:
  // The fixture launches to home and waits until its table has data. It clears any dialog, opens
  // the screen by name through the console, advances one tick, and returns the top screen, which
  // is null if it is not of this type.
  std::shared_ptr<HomeViewController> open() {
    launchToHome();
    EXPECT_TRUE(waitForThenRest([&] { return home() && home()->table && !home()->dataArr.empty(); }));
    dialogGone();
    EXPECT_EQ(console::openScreen("HomeViewController", homeStack()), "ok");
    driver.advance(1);
    return std::dynamic_pointer_cast<HomeViewController>(top());
  }
  bool tabBarShown() const { return app->tabbarController->isTabBarShown(); }
};

TEST_F(HomePrototype, ItsButtonsPushTheirScreensOverAHiddenTabBar) {
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), "Mirevo");
  EXPECT_TRUE(homeStack()->isNavigationBarHidden());
  // The banner scroll view is never created on this screen.
  EXPECT_FALSE(screen->bannerScrollView) << "its banner is never set";

  ASSERT_TRUE(driver.tapText(HomeViewController::kWareInfoTitle)) << driver.lastError();
  driver.advance(1);
  const auto product = std::dynamic_pointer_cast<WareInfoBVC>(top());
  ASSERT_TRUE(product);
  // The product button pushes the product page with fixed ware, vendor and store ids, and the tab
  // bar is hidden while it is on top.
  EXPECT_EQ(product->wareId, "1236706964");
  EXPECT_EQ(product->venderId, "70948");
  EXPECT_EQ(product->storeId, "10002067");
  EXPECT_FALSE(tabBarShown());
  ASSERT_TRUE(waitForThenRest([&] { return !calls("product/info").empty(); }));
  // The product request must carry the same id as its skuId.
  EXPECT_EQ(calls("product/info").front().body.value_or(Json()).value("skuId", ""), "1236706964");
  // The sample product and its store are in the world: the page shows them.
  ASSERT_TRUE(waitForThenRest([&] { return product->wareModel && product->storeModel; })) << driver.dump();
  EXPECT_TRUE(waitForThenRest([&] { return shows("德芙丝滑牛奶巧克力 43g"); })) << driver.dump();

  // This pops back to the prototype without animation and clears any dialog, so the next tap
  // reaches the prototype's own buttons.
  const auto backToScreen = [&] {
    homeStack()->popToViewController(screen.get(), false);
    dialogGone();
  };
  backToScreen();
  ASSERT_TRUE(driver.tapText(HomeViewController::kStoreListTitle)) << driver.lastError();
  driver.advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<StoreListVC>(top()));
  EXPECT_FALSE(tabBarShown());
  // The picker draws its own top bar, whose cancel button leads back.
  ASSERT_TRUE(driver.tapText("取消")) << driver.lastError();
  driver.advance(1);
  EXPECT_EQ(top(), screen);

  backToScreen();
  ASSERT_TRUE(driver.tapText(HomeViewController::kStoreHomeTitle)) << driver.lastError();
  driver.advance(1);
  const auto finder = std::dynamic_pointer_cast<TakeWayHomeVC>(top());
  ASSERT_TRUE(finder);
  EXPECT_EQ(finder->title(), TakeWayHomeVC::kTitle);
  EXPECT_FALSE(tabBarShown());
  // The prototype hides the navigation bar, but the pushed store home shows it again.
  EXPECT_FALSE(homeStack()->isNavigationBarHidden()) << "the opened screen keeps its way back";
}

TEST_F(HomePrototype, TheCategoryEventOpensTheSupermarketForTagOneAndTheAddressesOtherwise) {
  auto screen = open();
  ASSERT_TRUE(screen);
  ui::Button button;
  button.tag = HomeViewController::kSupermarketCategoryTag;
  // The supermarket tag opens the supermarket screen with the bottom bar hidden.
  screen->categoryButtonEvents(button);
  driver.advance(1);
  ASSERT_TRUE(std::dynamic_pointer_cast<SuperMarketInfoViewController>(top()));
  EXPECT_TRUE(top()->hidesBottomBarWhenPushed);

  // Any other tag, here 0 and 2, opens the address manager marked as coming from home.
  for (int tag : {0, 2}) {
    homeStack()->popToViewController(screen.get(), false);
    dialogGone();
    button.tag = tag;
    screen->categoryButtonEvents(button);
    driver.advance(1);
    const auto addresses = std::dynamic_pointer_cast<AddressManagerVC>(top());
    ASSERT_TRUE(addresses) << tag;
    EXPECT_TRUE(addresses->fromHome);
    EXPECT_TRUE(addresses->hidesBottomBarWhenPushed);
  }
}

}  // namespace
}  // namespace mirevo::testing
