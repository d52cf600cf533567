// The restaurant menu and its parts: the stepper, the bar, counting, the
// leave warning, reloads after a network loss, and empty menus.
#include <gtest/gtest.h>

#include "Classes/Takeaway/EditNumberView.h"
#include "Classes/Takeaway/FoodTableViewCell.h"
#include "Classes/Takeaway/TakeButtomView.h"
#include "Classes/Takeaway/TakeOrderRules.h"
#include "Classes/App/AppDelegate.h"
#include "tests/Classes/Takeaway/TakeawayTestSupport.h"
#include "tests/support/PassingMessages.h"

namespace mirevo::testing {
namespace {

// Each case starts a stepper at a title, taps plus or minus, and may install a menu callback on
// the matching block. It then checks the label, whether minus and the label are visible, and the
// stored count. The callbacks show that the count the menu writes back wins over the tap: a plus
// set back to 0 shows "0" hidden, and -4 is stored as 0.
TEST(DishStepper, ShowsWhatTheDishHoldsAfterEachTap) {
  struct Case {
    const char* what;
    const char* startTitle;
    bool plus;
    std::function<void(const std::shared_ptr<FoodItemModel>&)> callback;
    const char* shownCount;
    bool minusShown;
    int64_t stored;
  };
  const Case cases[] = {
      {"plus from 0", "0", true, nullptr, "1", true, 1},
      {"minus from 1", "1", false, nullptr, "0", false, 0},
      {"minus while hidden", "0", false, nullptr, "0", false, 0},
      {"unreadable count", "abc", true, nullptr, "1", true, 1},
      {"plus set back by the menu", "0", true, [](const auto& dish) { dish->setCheckNum(0); }, "0", false, 0},
      {"minus below zero by the menu", "2", false, [](const auto& dish) { dish->setCheckNum(-4); }, "0", false, 0},
  };
  for (const auto& c : cases) {
    auto stepper = EditNumberView::initWithFrame({0, 0, 110, 50});
    stepper->model = std::make_shared<FoodItemModel>();
    // The model's count comes from the same title the label shows, so both start out agreeing.
    // "abc" reads as 0, which is why plus then gives 1.
    stepper->model->setCheckNum(integerOfValue(Json(c.startTitle)));
    stepper->setNumTitle(c.startTitle);
    // A callback is installed only when the case gives one, and only on the block of the button
    // being tapped.
    if (c.callback) (c.plus ? stepper->addBlock : stepper->deleteBlock) = c.callback;
    c.plus ? stepper->clickedAddButton() : stepper->clickedDeleteButton();
    EXPECT_EQ(stepper->numLabel->text(), c.shownCount) << c.what;
    // The minus button and the count label show or hide together, and only when the count is above
    // zero.
    EXPECT_EQ(!stepper->deleteBtn->isHidden(), c.minusShown) << c.what;
    EXPECT_EQ(!stepper->numLabel->isHidden(), c.minusShown) << c.what;
    EXPECT_EQ(stepper->model->checkNum(), c.stored) << c.what;
  }
  // A stepper with no model still refuses a negative title: "-3" shows as "0" with minus hidden.
  auto stepper = EditNumberView::initWithFrame({0, 0, 110, 50});
  stepper->setNumTitle("-3");
  EXPECT_EQ(stepper->numLabel->text(), "0");
  EXPECT_TRUE(stepper->deleteBtn->isHidden());
}

TEST(MenuCounting, CountsPortionsAndTotalsInDoubles) {
  auto category = [](const char* dishes) { return FoodCatagoryModel::initWithJsonDictionary(Json::parse(dishes)); };
  // The third category has no foodItems key, and the second gives its price as the string "8".
  const take_order::Menu menu = {category(R"({"name": "招牌", "foodItems": [{"price": 12.5}, {"price": 0.1}]})"),
                                 category(R"({"name": "主食", "foodItems": [{"price": "8"}]})"),
                                 category(R"({"name": "时令"})")};
  menu[0]->foodItems[0]->setCheckNum(3);
  menu[0]->foodItems[1]->setCheckNum(3);
  menu[1]->foodItems[0]->setCheckNum(1);
  // Portions are 3 + 3 + 1 = 7. The price is 3 × 12.5 + 3 × 0.1 + 1 × 8 = 45.8.
  const auto selection = take_order::countSelection(menu);
  EXPECT_EQ(selection.count, 7u);
  EXPECT_EQ(take_order::priceText(selection.price), "￥45.80") << "0.1 × 3 counted without float rounding";
  EXPECT_EQ(take_order::countText(selection.count), "共7道菜");
  // categoryCount adds up portions, 3 + 3 = 6. sectionTitle counts dishes, giving 2 for the first
  // category.
  EXPECT_EQ(take_order::categoryCount(*menu[0]), 6);
  EXPECT_EQ(take_order::categoryCount(*menu[2]), 0);
  EXPECT_EQ(take_order::sectionTitle(*menu[0]), "招牌（2道）");
  EXPECT_EQ(take_order::sectionTitle(*menu[2]), "时令（0道）");
  EXPECT_EQ(take_order::priceText(take_order::countSelection({}).price), "￥0.00");

  FoodItemModel dish;
  dish.price = 12.5;
  dish.unit = "份";
  // The price is shown with two decimals, then a space, then "元/" and the unit.
  EXPECT_EQ(dishPriceText(dish), "12.50 元/份");
}

TEST(MenuBar, ForwardsItsButtonOnly) {
  auto bar = TakeButtomView::initWithFrame({0, 0, 320, 50});
  // With finishBlock unset, the tap must simply do nothing.
  bar->btnClick(*bar->checkoutButton);  // no callback: nothing happens
  int taps = 0;
  bar->finishBlock = [&] { ++taps; };
  bar->btnClick(*bar->checkoutButton);
  EXPECT_EQ(taps, 1);
  // Forwarding a tap leaves the labels alone; the count label stays empty.
  EXPECT_EQ(bar->countLabel->text(), "");
}

class TakeawayMenu : public TakeawayScreenTest {
 protected:
  void SetUp() override {
    TakeawayScreenTest::SetUp();
    // Signing in first lets plus taps count. When signed out, a plus asks for a login instead.
    signInAsSample();
  }
  // Posts the same network-status notification the app listens for. The tests use "fail" and
  // "work".
  static void network(const char* status) {
    sys::NotificationCenter::defaultCenter().post(kNetStatusChangeNotification, std::string(status));
  }
};

TEST_F(TakeawayMenu, NothingChosenPricesNothingAndLeavesAtOnce) {
  openMenu(sample::kOpenRestaurantId);
  ASSERT_EQ(run("tap 去结算"), "ok");
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->message, TakeOrderVC::kNothingChosen);
  ASSERT_EQ(run("alert 确认"), "ok");
  ASSERT_TRUE(driver.waitForRest());
  // With nothing chosen, confirming the alert sends no pricing call.
  EXPECT_TRUE(calls("ovrameishi/order/account").empty());
  // With nothing chosen, back leaves at once with no warning, and only the root stays on the
  // stack.
  ASSERT_EQ(run("back"), "ok");
  driver.advance(1);
  EXPECT_EQ(homeStack()->viewControllers().size(), 1u);
}

TEST_F(TakeawayMenu, LeavingWithASelectionAsksFirst) {
  auto menu = openMenu(sample::kOpenRestaurantId);
  ASSERT_EQ(run("tap %plus.png 0"), "ok");
  ASSERT_EQ(run("back"), "ok");
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->message, TakeOrderVC::kLeaveWarning);
  // Cancelling the warning keeps the screen and its selection. Confirming it on the second back
  // leaves.
  ASSERT_EQ(run("alert 取消"), "ok");
  driver.advance(1);
  EXPECT_EQ(top(), menu);
  EXPECT_EQ(menu->buttomView->countLabel->text(), "共1道菜");
  ASSERT_EQ(run("back"), "ok");
  ASSERT_EQ(run("alert 确认"), "ok");
  driver.advance(1);
  EXPECT_EQ(homeStack()->viewControllers().size(), 1u);
}

TEST_F(TakeawayMenu, ADishInTwoCategoriesKeepsTwoCounts) {
  auto menu = openMenu(sample::kOpenRestaurantId);
  // Top to bottom: 宫保鸡丁 of 招牌, 宫保鸡丁 of 热菜, 鱼香肉丝, 米饭.
  ASSERT_EQ(run("tap %plus.png 0"), "ok");
  ASSERT_EQ(run("tap %plus.png 1"), "ok");
  // Each category holds its own dish record, so the same dish counts once in each. The pricing
  // list has two entries and costs 2 × 12.5 = 25.
  EXPECT_EQ(menu->foodCatagoryArray[0]->foodItems[0]->checkNum(), 1);
  EXPECT_EQ(menu->foodCatagoryArray[1]->foodItems[0]->checkNum(), 1);
  EXPECT_EQ(TakeOrderDataManage::foodItemList(menu->foodCatagoryArray).size(), 2u);
  EXPECT_EQ(menu->buttomView->priceLabel->text(), "￥25.00");
}

TEST_F(TakeawayMenu, ARecoveryReloadsTheMenuAndStartsTheSelectionAgain) {
  auto menu = openMenu(sample::kOpenRestaurantId);
  ASSERT_EQ(run("tap %plus.png 0"), "ok");
  // "row 0 3" picks the fourth category in the left table.
  ASSERT_EQ(run("row 0 3"), "ok");
  EXPECT_EQ(menu->selectIndex, 3u);
  // Loads are counted first so that "answeredAfter" only accepts a new menu request.
  const size_t loads = calls("ovrameishi/address/foodlist").size();
  network("fail");
  driver.advance(1);
  EXPECT_EQ(menu->buttomView->countLabel->text(), "共1道菜") << "a shown menu stays while offline";
  EXPECT_TRUE(calls("ovrameishi/address/foodlist").size() == loads);
  network("work");
  // The reload after recovery clears every count and label and resets the selected category to the
  // first.
  ASSERT_TRUE(answeredAfter("ovrameishi/address/foodlist", loads));
  EXPECT_EQ(menu->nCount, 0u);
  EXPECT_EQ(menu->selectIndex, 0u);
  EXPECT_EQ(menu->buttomView->countLabel->text(), "");
  EXPECT_EQ(menu->buttomView->priceLabel->text(), "");
  for (const auto& category : menu->foodCatagoryArray) {
    for (const auto& dish : category->foodItems) EXPECT_EQ(dish->checkNum(), 0);
  }
}

TEST_F(TakeawayMenu, TablesFollowTheMenuWhileANetworkReturnReloadsIt) {
  auto menu = openMenu(sample::kLongMenuRestaurantId, "北京烤鸭店");
  ASSERT_EQ(menu->foodCatagoryArray.size(), 3u);
  network("fail");
  driver.advance(1);
  const std::string operation = "ovrameishi/address/foodlist";
  // Holding the reply keeps the reload waiting, so the test can look at the screen between the
  // request and its answer.
  peers.productGateway.hold(operation);
  network("work");
  ASSERT_TRUE(repliesWaiting(operation, 1));

  // The emptied menu is what both tables hold, and a drag asks for no row of it.
  EXPECT_EQ(menu->menuTableView->numberOfRowsInSection(0), 0);
  EXPECT_EQ(menu->foodTableView->numberOfSections(), 0);
  for (const auto& table : {menu->foodTableView, menu->menuTableView}) {
    driver.scroll(table, {0, 600});
    driver.advance(1);
    EXPECT_TRUE(table->visibleCells().empty());
  }

  // Once released, the reply fills both tables again with three categories.
  peers.productGateway.release(operation);
  ASSERT_TRUE(driver.waitForRest());
  ASSERT_EQ(menu->foodCatagoryArray.size(), 3u);
  EXPECT_EQ(menu->menuTableView->numberOfRowsInSection(0), 3);
  ASSERT_EQ(menu->foodTableView->numberOfSections(), 3);
  // Every row shows the dish its place holds in the new menu, down to the last.
  driver.scroll(menu->foodTableView, {0, 2000});
  driver.advance(1);
  const auto shown = menu->foodTableView->indexPathsForVisibleRows();
  ASSERT_FALSE(shown.empty());
  for (const auto& path : shown) {
    auto cell = std::dynamic_pointer_cast<FoodTableViewCell>(menu->foodTableView->cellForRowAtIndexPath(path));
    ASSERT_TRUE(cell) << path.description();
    // The cell at each visible path must show the dish at that same category and row.
    const auto& dish = menu->foodCatagoryArray[static_cast<size_t>(path.section)]->foodItems[static_cast<size_t>(path.row)];
    EXPECT_EQ(cell->nameLabel->text(), textOfValue(dish->name)) << path.description();
  }
  EXPECT_TRUE(driver.findByText("汤羹8"));
}

// Opened while the device is offline, the screen never hears the loss
// itself: its failed load alone must make the next return reload it.
TEST_F(TakeawayMenu, AMenuOpenedOfflineLoadsWhenTheNetworkReturns) {
  // Collects the passing messages shown from here on, so "take" returns only this test's messages.
  PassingMessages shown;
  ASSERT_EQ(run("network off"), "ok");
  auto menu = std::make_shared<TakeOrderVC>();
  menu->takewayModel = restaurant(sample::kLongMenuRestaurantId, "北京烤鸭店");
  push(menu);
  // The no-network page only counts when it is found and also visible.
  const auto noNetworkPage = [&] {
    auto page = driver.find<OutNetBgView>();
    return page && ui::Driver::isVisible(*page);
  };
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(noNetworkPage());
  EXPECT_EQ(shown.take(), std::vector<std::string>{"网络异常，请检查网络设置"});
  EXPECT_TRUE(menu->foodCatagoryArray.empty());
  EXPECT_TRUE(calls("ovrameishi/address/foodlist").empty()) << "nothing leaves an offline device";

  // Going back online must ask for the menu again and hide the page.
  ASSERT_EQ(run("network wifi"), "ok");
  ASSERT_TRUE(driver.waitForRest());
  ASSERT_EQ(menu->foodCatagoryArray.size(), 3u) << "the menu is asked again";
  EXPECT_FALSE(noNetworkPage());
  EXPECT_EQ(menu->menuTableView->numberOfRowsInSection(0), 3);
  EXPECT_FALSE(menu->menuTableView->visibleCells().empty());
  ASSERT_EQ(menu->foodTableView->numberOfSections(), 3);
  EXPECT_FALSE(menu->foodTableView->visibleCells().empty());
  EXPECT_TRUE(driver.findByText(textOfValue(menu->foodCatagoryArray[0]->foodItems.at(0)->name)));
}

TEST_F(TakeawayMenu, TwoQuickCheckoutTapsOpenOneCheckout) {
  auto menu = openMenu(sample::kOpenRestaurantId);
  ASSERT_EQ(run("tap %plus.png 0"), "ok");
  const size_t before = calls("ovrameishi/order/account").size();
  // The checkout block is called twice directly, with no wait in between.
  menu->buttomView->finishBlock();
  menu->buttomView->finishBlock();
  // The check waits until one more pricing call has been answered than before.
  ASSERT_TRUE(answered("ovrameishi/order/account", before + 1));
  size_t checkouts = 0;
  for (const auto& screen : homeStack()->viewControllers()) {
    if (std::dynamic_pointer_cast<ChooseEatTimeViewController>(screen)) ++checkouts;
  }
  EXPECT_EQ(checkouts, 1u) << "the second pricing replaces the first";
}

TEST_F(TakeawayMenu, AnEmptyMenuShowsTheServersMessage) {
  auto menu = std::make_shared<TakeOrderVC>();
  menu->takewayModel = restaurant(sample::kEmptyMenuRestaurantId, "江南小笼包");
  PassingMessages shown;
  push(menu);
  ASSERT_TRUE(answered("ovrameishi/address/foodlist"));
  EXPECT_TRUE(menu->foodCatagoryArray.empty());
  EXPECT_EQ(shown.take(), std::vector<std::string>{sample::kEmptyMenuMessage});
  auto page = driver.find<OutNetBgView>();
  // A server message alone must not raise the no-network page.
  EXPECT_FALSE(page && ui::Driver::isVisible(*page)) << "a message is no network loss";
}

TEST_F(TakeawayMenu, AnEmptyCategoryBringsItsHeaderUpAsFarAsTheDishesGo) {
  auto menu = openMenu(sample::kOpenRestaurantId);
  // "row 0 2" picks the third category, after which the test waits for the scroll.
  ASSERT_EQ(run("row 0 2"), "ok");
  driver.advance(1);
  // The sample menu is shorter than the list: its end stays at the bottom.
  auto& dishes = *menu->foodTableView;
  EXPECT_LE(dishes.contentOffset().y, dishes.maximumContentOffset().y);
  // The list scrolls to the section's top, but never past the maximum offset. If section 2 starts
  // below the maximum, the offset stops at the maximum.
  EXPECT_DOUBLE_EQ(dishes.contentOffset().y, std::min(dishes.rectForSection(2).origin.y, dishes.maximumContentOffset().y));
}

}  // namespace
}  // namespace mirevo::testing
