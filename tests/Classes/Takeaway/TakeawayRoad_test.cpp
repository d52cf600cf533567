// The takeaway road at the sample place: the finder's areas and
// categories, a restaurant's menu, a local selection after a sign-in, the
// pricing, the meal time and remark, the cash-on-delivery order, and its
// detail in the order list with the call to customer service.
#include <gtest/gtest.h>

#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/LoginView/TwoTypeLoginView.h"
#include "Classes/Order/MyOrderCell.h"
#include "Classes/Settlement/SubmitOrderSuccessVC.h"
#include "Classes/Takeaway/FoodsOrderDetailVC.h"
#include "platform/ui/Application.h"
#include "Classes/Takeaway/MenuTableViewCell.h"
#include "Classes/Takeaway/TakeWayHomeVC.h"
#include "platform/ui/PickerSheet.h"
#include "tests/Classes/Takeaway/TakeawayTestSupport.h"
#include "tests/gateway/ServerClock.h"
#include "tests/support/PassingMessages.h"

namespace mirevo::testing {
namespace {

class TakeawayRoad : public TakeawayScreenTest {
 protected:
  // Reads the badge on a category row. It returns -1 when the row has no cell and 0 when the badge
  // image is hidden; otherwise it parses the count label.
  long long badge(const TakeOrderVC& menu, int row) {
    auto cell = std::dynamic_pointer_cast<MenuTableViewCell>(
        menu.menuTableView->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    if (!cell) return -1;
    return cell->bageImageView->isHidden() ? 0 : std::stoll(cell->numLabel->text());
  }
  void signInThroughTheOverlay() {
    // The "60秒" countdown is taken as the sign that the code was requested. The helper then waits
    // for the login flag and for the screen to settle. A failed ASSERT here stops only this
    // helper, not the caller.
    ASSERT_TRUE(driver.type(driver.findByTag(kPhoneFieldTag), sample::kPhone));
    ASSERT_TRUE(driver.tapText("获取验证码"));
    ASSERT_TRUE(driver.waitFor([&] { return driver.findByText("60秒") != nullptr; }));
    ASSERT_TRUE(driver.type(driver.findByTag(kCodeFieldTag), sample::kSmsCode));
    ASSERT_TRUE(driver.tapText("确认"));
    ASSERT_TRUE(driver.waitFor([] { return AccountManager::shareInstance().isLogin.load(); }));
    ASSERT_TRUE(driver.waitForRest());
  }
  // From the finder the home's 外卖Ovra opens (address mode) to a
  // restaurant's menu: the second area, the 川湘菜 category, 川味小馆.
  std::shared_ptr<TakeOrderVC> walkFinderToMenu() {
    auto& manager = AddressManager::sharedAddressManager();
    // The delivery address set here is what the finder's location label must show.
    manager.poiAddress = "国贸大厦";
    // Each call count is taken before the step that sends the request, so answeredAfter only
    // accepts a new request.
    const size_t asked = calls("meishiovra/restaurant/getRestaurantListByLL").size();
    push(std::make_shared<TakeWayHomeVC>(Json(), 0));
    EXPECT_TRUE(answeredAfter("meishiovra/restaurant/getRestaurantListByLL", asked))
        << manager.longitude << "," << manager.latitude << driver.dump();
    loadingEnds();
    auto areas = std::dynamic_pointer_cast<TakeWayHomeVC>(top());
    if (!areas) return nullptr;
    EXPECT_EQ(areas->title(), "外卖Ovra");
    EXPECT_EQ(areas->locatView()->label()->text(), "国贸大厦");
    EXPECT_EQ(areas->areas().size(), 3u);
    const size_t listed = calls("meishiovra/restaurant/getRestaurantList").size();
    EXPECT_EQ(run("row 0 1"), "ok");
    EXPECT_TRUE(answeredAfter("meishiovra/restaurant/getRestaurantList", listed));
    // The finder sends the area ids as strings, unlike the menu request, which sends numbers.
    EXPECT_EQ(bodies("meishiovra/restaurant/getRestaurantList").back(), (Json{{"cityID", "1"}, {"areaID", "12"}}));
    auto list = std::dynamic_pointer_cast<TakeWayHomeVC>(top());
    if (!list) return nullptr;
    loadingEnds();
    // The "shai" button opens the category filter headed "全部餐厅". Choosing 川湘菜 leaves two
    // restaurants.
    EXPECT_EQ(run("tap %shai"), "ok");
    driver.advance(1);
    EXPECT_TRUE(driver.findByText("全部餐厅"));
    EXPECT_EQ(run("tap 川湘菜"), "ok");
    driver.advance(1);
    EXPECT_EQ(list->shownRestaurants().size(), 2u);
    const size_t menus = calls("ovrameishi/address/foodlist").size();
    EXPECT_EQ(run("tap 川味小馆"), "ok");
    EXPECT_TRUE(answeredAfter("ovrameishi/address/foodlist", menus));
    loadingEnds();
    return std::dynamic_pointer_cast<TakeOrderVC>(top());
  }
};

TEST_F(TakeawayRoad, FromTheFinderThroughSignInAndMealTimeToAPlacedOrderAndItsCall) {
  deliverTo();
  // Logged out, the menu shows its categories, but a plus asks for a login
  // and keeps the count at 0.
  auto menu = walkFinderToMenu();
  ASSERT_TRUE(menu) << driver.dump();
  EXPECT_EQ(menu->title(), "川味小馆");
  EXPECT_EQ(menu->takewayModel->areaId, "12");
  EXPECT_DOUBLE_EQ(menu->takewayModel->freightPrice.value_or(-1), 5.5);
  // The header counts are the number of dishes in each category; 时令 has none.
  for (const char* header : {"招牌（1道）", "热菜（2道）", "时令（0道）", "主食（1道）"}) {
    EXPECT_TRUE(driver.findByText(header)) << header;
  }
  bool noneLogin = false;
  auto& center = sys::NotificationCenter::defaultCenter();
  // The observer stays registered only while `heard` is in scope.
  sys::ScopedObserver heard(center, center.addObserver("noneLogin", [&](const auto&) { noneLogin = true; }));
  ASSERT_EQ(run("tap %plus.png"), "ok");
  EXPECT_EQ(menu->foodCatagoryArray[0]->foodItems[0]->checkNum(), 0);
  // Signed out, the plus leaves the count at 0 and brings up the login overlay.
  ASSERT_TRUE(LoginView::shareInstance().superview());
  signInThroughTheOverlay();
  EXPECT_TRUE(noneLogin);
  // The login ends at the root, so the walk to the menu starts again.
  EXPECT_EQ(homeStack()->viewControllers().size(), 1u) << "the login returns to the root";

  // Signed in: 3 × 12.5 and 1 × 8.
  menu = walkFinderToMenu();
  ASSERT_TRUE(menu) << driver.dump();
  // Top to bottom: 宫保鸡丁 of 招牌 is the first plus, 米饭 the fourth.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(run("tap %plus.png 0"), "ok");
  ASSERT_EQ(run("tap %plus.png 3"), "ok");
  EXPECT_EQ(menu->buttomView->countLabel->text(), "共4道菜");
  EXPECT_EQ(menu->buttomView->priceLabel->text(), "￥45.50");
  // The badges count portions by category row. Only 招牌 and 主食 were tapped, so the 热菜 row shows 0.
  EXPECT_EQ(badge(*menu, 0), 3);
  EXPECT_EQ(badge(*menu, 1), 0);
  EXPECT_EQ(badge(*menu, 3), 1);

  // Pricing opens the checkout with the restaurant's windows.
  const size_t priced = calls("ovrameishi/order/account").size();
  ASSERT_EQ(run("tap 去结算"), "ok");
  ASSERT_TRUE(answeredAfter("ovrameishi/order/account", priced));
  loadingEnds();
  EXPECT_EQ(bodies("ovrameishi/order/account").back()["foodItemList"],
            Json::parse(R"([{"foodId":11,"quantity":3,"price":12.5,"subFoodId":2},
                            {"foodId":12,"quantity":1,"price":8}])"));
  auto checkout = std::dynamic_pointer_cast<ChooseEatTimeViewController>(top());
  ASSERT_TRUE(checkout) << driver.dump();
  EXPECT_EQ(checkout->title(), "川味小馆-结算");
  // The meal time starts at the restaurant's morning start, 10:30.
  EXPECT_EQ(mealTime(), "10:30");
  EXPECT_TRUE(driver.findByText("x 3"));
  EXPECT_TRUE(driver.findByText("¥12.50"));
  EXPECT_TRUE(driver.findByText("餐到付款"));

  // The picker starts at the first five minutes after the start.
  ASSERT_EQ(run("row 2 0"), "ok");
  auto picker = driver.find<ui::DatePicker>();
  ASSERT_TRUE(picker);
  EXPECT_EQ(shownTime(picker, picker->date()), "10:35");
  EXPECT_EQ(shownTime(picker, *picker->maximumDate), "14:00");
  EXPECT_EQ(picker->minuteInterval, 5);
  ASSERT_EQ(run("date 11:00"), "ok");
  ASSERT_EQ(run("tap Done"), "ok");
  EXPECT_EQ(mealTime(), "11:00");
  // Scrolling away and back redraws the rows, which must still show the picked time.
  checkout->table()->setContentOffset({0, 400});
  driver.advance(1);
  checkout->table()->setContentOffset({0, 0});
  driver.advance(1);
  EXPECT_EQ(mealTime(), "11:00") << "rows drawn again keep the pick";

  // The remark goes as typed.
  ASSERT_EQ(run("type #5601 少放辣?"), "ok") << driver.dump();
  EXPECT_EQ(checkout->remark(), "少放辣?");
  ASSERT_EQ(run("return"), "ok");

  const size_t created = calls("ovrameishi/order/create").size();
  // The server time is taken before submitting so the order's submit stamp can be compared with
  // it.
  const int64_t placedAt = server_clock::now();
  PassingMessages shown;
  ASSERT_EQ(run("tap 提交订单"), "ok");
  ASSERT_TRUE(answeredAfter("ovrameishi/order/create", created));
  const auto call = calls("ovrameishi/order/create").back();
  EXPECT_EQ(call.raw.method, "POST");
  EXPECT_TRUE(call.problems.empty());
  const Json sent = call.body.value_or(Json());
  EXPECT_EQ(sent["Remark"], "少放辣?");
  // The delivery time is today's date followed by the picked time, and the subtotal goes out as
  // the string "45.5".
  EXPECT_EQ(sent["DeliveryTime"], today() + " 11:00");
  EXPECT_EQ(sent["Linkman"], "张三");
  EXPECT_EQ(sent["RestaurantID"], "3001");
  EXPECT_EQ(sent["Subtotal"], "45.5");
  EXPECT_EQ(sent["OrderFoodItems"].size(), 2u);
  EXPECT_EQ(shown.take(), std::vector<std::string>{"提交订单成功"});
  EXPECT_TRUE(std::dynamic_pointer_cast<SubmitOrderSuccessVC>(top()));
  ASSERT_TRUE(driver.waitFor([&] { return !orderRecords().empty(); }));
  EXPECT_EQ(orderRecords().back().value("order_total_fee", ""), "45.5");
  // The expected sale id is "WM" followed by 2147483648 + 5000, which is 2147488648.
  EXPECT_EQ(orderRecords().back().value("sale_ord_id", ""), "WM" + std::to_string(2147483648LL + 5000));
  EXPECT_TRUE(clicked("goClearing", "ChooseEatTimeViewController"));

  // The order book holds it as a cash-on-delivery takeaway order.
  const auto orders = takeawayOrders();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0]["servicePhone"], sample::kTakeawayServicePhone);
  EXPECT_EQ(orders[0]["paymentType"], 1);
  EXPECT_EQ(orders[0]["remark"], "少放辣?");
  const std::string placed = server_clock::secondText(placedAt);
  EXPECT_EQ(orders[0]["dateSubmit"], placed) << "stamped when it was placed, not with its meal time";

  // The order list shows it first; its detail offers the service number to cancel by.
  driver.advance(3);  // the finish dialog fades
  ASSERT_EQ(run("back"), "ok");
  driver.advance(1);
  ASSERT_EQ(run("tab 1"), "ok") << driver.dump();
  ASSERT_TRUE(answered("order/listn"));
  driver.advance(1);
  EXPECT_TRUE(driver.findByText(MyOrderCell::timeText(placed)));
  const size_t infos = calls("order/infon").size();
  ASSERT_EQ(run("row 0 0"), "ok");
  ASSERT_TRUE(answeredAfter("order/infon", infos));
  // The detail is looked for on the orders tab's own navigation stack.
  auto ordersTab = std::static_pointer_cast<ui::NavigationController>(app->tabbarController->viewControllers()[1]);
  auto detail = std::dynamic_pointer_cast<FoodsOrderDetailVC>(ordersTab->topViewController());
  ASSERT_TRUE(detail) << driver.dump();
  EXPECT_EQ(detail->orderId(), std::to_string(orders[0]["orderId"].get<long long>()));
  EXPECT_TRUE(driver.findByText("货到付款"));
  EXPECT_TRUE(driver.findByText("x3"));
  EXPECT_TRUE(driver.findByText("¥12.50"));
  // The detail scrolls to its bottom. The max with 0 keeps a short page at offset 0.
  detail->scrollView()->setContentOffset(
      {0, std::max(0.0, detail->scrollView()->contentSize().height - detail->scrollView()->bounds().height())});
  driver.advance(1);
  ASSERT_EQ(run("tap 取消订单"), "ok");
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->title, FoodsOrderDetailVC::kSheetTitle);
  ASSERT_EQ(run("alert 400-6065500"), "ok");
  EXPECT_EQ(alertMessage(), "400-6065500");
  ASSERT_EQ(run("alert 确定"), "ok");
  const auto& opened = ui::Application::sharedApplication().openedURLs();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), "tel://400-6065500");
}

}  // namespace
}  // namespace mirevo::testing
