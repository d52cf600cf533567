// Where screens lie under the shell's translucent navigation bar: a screen's
// view starts at the top of the screen, and what it shows starts right below
// the status and navigation bars, by its own frames or by the automatic
// insets of its first scroll view. Walked on the stand-in against the
// sample world, one family of screens at a time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Address/AddressCell.h"
#include "Classes/Address/AddressManagerVC.h"
#include "Classes/App/WebViewController.h"
#include "Classes/Flower/FlowerListViewController.h"
#include "Classes/Flower/FlowerOrderDetailVC.h"
#include "Classes/Login/LoginView/TwoTypeLoginView.h"
#include "Classes/Login/MyInfoVC.h"
#include "Classes/Order/MyOrderDetailVC.h"
#include "Classes/Order/MyOrderListVC.h"
#include "Classes/Settlement/OrderManagementVC.h"
#include "Classes/Takeaway/FoodsOrderDetailVC.h"
#include "Classes/Takeaway/TakeButtomView.h"
#include "Classes/Takeaway/TakeWayHomeVC.h"
#include "Common/OutNetBgView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/WebView.h"
#include "tests/Classes/Takeaway/TakeawayTestSupport.h"

namespace mirevo::testing {
namespace {

// The status bar and the navigation bar, from the top of the screen.
constexpr double kBarBottom = 64;
constexpr double kScreenBottom = 568;
constexpr double kTabBarTop = kScreenBottom - ui::TabBarController::kTabBarHeight;

double topOf(const ui::View& view) { return view.convertRectToScreen(view.bounds()).minY(); }
double bottomOf(const ui::View& view) { return view.convertRectToScreen(view.bounds()).maxY(); }

class ScreensUnderTheBar : public TakeawayScreenTest {
 protected:
  // Drags the content up as far as it goes and lets it come to rest.
  void scrollToEnd(const std::shared_ptr<ui::ScrollView>& scroll) {
    ASSERT_TRUE(driver.scroll(scroll, {0, 3000})) << driver.lastError();
    ASSERT_TRUE(driver.waitForRest());
  }
  // Pushes `screen` on the home stack as its openers do and waits for the
  // reply to `operation` to reach it.
  void pushAndLoad(const std::shared_ptr<ui::ViewController>& screen, const std::string& operation) {
    const size_t before = calls(operation).size();
    push(screen);
    EXPECT_TRUE(answeredAfter(operation, before)) << operation;
  }
  std::shared_ptr<MyOrderListVC> ordersScreen() const {
    auto stack = std::static_pointer_cast<ui::NavigationController>(app->tabbarController->viewControllers()[1]);
    return std::dynamic_pointer_cast<MyOrderListVC>(stack->viewControllers().front());
  }
};

// Six saved addresses whose address lines take two lines each: the list is
// taller than the screen below the bar.
Json sixAddresses() {
  Json book = Json::array();
  for (int i = 0; i < 6; ++i) {
    book.push_back(Json{{"id", 300 + i},
                        {"name", "张三"},
                        {"mobile", "13912345678"},
                        {"poi", "国贸大厦"},
                        {"fullAddress", "北京市朝阳区建国门外大街一号国贸大厦A座十二层一二零一室前台转交收件人" +
                                            std::to_string(i)},
                        {"longitude", "116.460556"},
                        {"latitude", "39.908823"}});
  }
  return book;
}

TEST_F(ScreensUnderTheBar, AListsFirstRowSitsRightBelowTheBarAndItsLastRowScrollsFullyIntoView) {
  signIn();
  peers.productGateway.answer("addressmrv/getAddressList", sixAddresses());
  auto list = std::make_shared<AddressManagerVC>();
  list->fromHome = true;
  push(list);
  ASSERT_TRUE(waitFor([&] { return list->rows().size() == 6; }));
  ASSERT_TRUE(driver.waitForRest());
  driver.advance(1);

  auto cellAt = [&](int row) {
    return std::dynamic_pointer_cast<AddressCell>(list->table()->cellForRowAtIndexPath({0, row}));
  };
  ASSERT_TRUE(cellAt(0));
  EXPECT_EQ(topOf(*cellAt(0)), kBarBottom);
  EXPECT_EQ(bottomOf(*list->table()), kScreenBottom) << "the list ends on the screen's bottom edge";

  scrollToEnd(list->table());
  auto last = cellAt(5);
  ASSERT_TRUE(last) << "the last row is on screen";
  EXPECT_TRUE(driver.isVisible(*last->addressLabel()));
  EXPECT_LE(bottomOf(*last->addressLabel()), kScreenBottom) << "its whole address line shows";
  EXPECT_GE(topOf(*last->addressLabel()), kBarBottom);
}

TEST_F(ScreensUnderTheBar, TheChannelListsBeginRightBelowTheBarAndEndOnTheScreensBottomEdge) {
  signInAsSample();
  deliverTo();
  auto finder = std::make_shared<TakeWayHomeVC>(Json(), 0);
  auto flowers = std::make_shared<FlowerListViewController>();
  auto menu = std::make_shared<TakeOrderVC>();
  menu->takewayModel = restaurant(sample::kOpenRestaurantId);
  // Each screen, with what begins right below the bar and what ends on the
  // screen's bottom edge.
  using FirstAndLast = std::pair<std::shared_ptr<ui::View>, std::shared_ptr<ui::View>>;
  const std::pair<std::shared_ptr<ui::ViewController>, std::function<FirstAndLast()>> cases[] = {
      {finder, [&] { return FirstAndLast(finder->locatView(), finder->tableView()); }},
      {flowers, [&] { return FirstAndLast(flowers->addressView(), flowers->tableView()); }},
      {menu, [&] { return FirstAndLast(menu->menuTableView, menu->buttomView); }},
  };
  for (const auto& [screen, views] : cases) {
    const std::string name = screen->className();
    push(screen);
    driver.advance(1);
    const auto [first, last] = views();
    EXPECT_EQ(topOf(*first), kBarBottom) << name;
    EXPECT_EQ(bottomOf(*last), kScreenBottom) << name;
    homeStack()->popToRootViewControllerAnimated(false);
    loadingEnds();
  }
}

TEST_F(ScreensUnderTheBar, ADetailStartsRightBelowTheBarAndItsLastBlockScrollsIntoView) {
  signInAsSample();
  auto detail = std::make_shared<MyOrderDetailVC>();
  detail->orderId = idText(sample::kPayableOrderId);
  pushAndLoad(detail, "order/infon");
  ASSERT_TRUE(detail->stateView());
  EXPECT_EQ(topOf(*detail->stateView()), kBarBottom);
  scrollToEnd(detail->scrollView());
  EXPECT_LE(bottomOf(*detail->remarkView()), kScreenBottom);
  EXPECT_EQ(bottomOf(*detail->scrollView()), kScreenBottom);
}

TEST_F(ScreensUnderTheBar, TheDetailsNoNetworkPagesCoverTheScreenBelowTheBar) {
  signInAsSample();
  const std::string id = idText(sample::kPayableOrderId);
  auto store = std::make_shared<MyOrderDetailVC>();
  store->orderId = id;
  auto takeaway = std::make_shared<FoodsOrderDetailVC>();
  takeaway->setOrderId(id);
  auto flower = std::make_shared<FlowerOrderDetailVC>();
  flower->setOrderId(id);
  const std::pair<std::shared_ptr<ui::ViewController>, std::function<std::shared_ptr<ui::View>()>> cases[] = {
      {store, [&] { return store->outNetView(); }},
      {takeaway, [&] { return takeaway->outNetView(); }},
      {flower, [&] { return flower->outNetView(); }},
  };
  for (const auto& [screen, pageOf] : cases) {
    const std::string name = screen->className();
    injectOrderFault(peers, "order/infon", OrderFault::CodeOne);
    pushAndLoad(screen, "order/infon");
    auto page = pageOf();
    ASSERT_TRUE(page) << name;
    EXPECT_TRUE(driver.isVisible(*page)) << name;
    EXPECT_EQ(topOf(*page), kBarBottom) << name;
    EXPECT_EQ(bottomOf(*page), kScreenBottom) << name;
    homeStack()->popToRootViewControllerAnimated(false);
    driver.advance(1);
  }
}

TEST_F(ScreensUnderTheBar, ACheckoutStartsRightBelowTheBarAndItsSubmitButtonScrollsIntoView) {
  signInAsSample();
  deliverTo();
  auto checkout = openCheckout(sample::kOpenRestaurantId);
  loadingEnds();
  auto firstRow = checkout->table()->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(firstRow);
  EXPECT_NEAR(topOf(*firstRow), kBarBottom, 1) << "below a header of half a point";
  scrollToEnd(checkout->table());
  EXPECT_TRUE(driver.isVisible(*checkout->submitButton()));
  EXPECT_LE(bottomOf(*checkout->submitButton()), kScreenBottom) << "提交订单 can be reached";
  homeStack()->popToRootViewControllerAnimated(false);
  driver.advance(1);

  // The order confirmation moves its bounds up by the bars instead.
  auto confirmation = std::make_shared<OrderManagementVC>();
  confirmation->currentAddress = AddressManager::sharedAddressManager().getCurrentAddressModel();
  push(confirmation);
  driver.advance(1);
  EXPECT_EQ(topOf(*confirmation->contentView()), kBarBottom);
  EXPECT_EQ(bottomOf(*confirmation->contentView()), topOf(*confirmation->checkoutBar()));
  EXPECT_EQ(bottomOf(*confirmation->checkoutBar()), kScreenBottom);
}

TEST_F(ScreensUnderTheBar, AWebPageStartsRightBelowTheBarWithItsToolbarAboveAnyTabBar) {
  struct Case {
    bool hidesTabBar;
    double toolbarBottom;
  };
  for (const Case c : {Case{true, kScreenBottom}, Case{false, kTabBarTop}}) {
    auto page = std::make_shared<WebViewController>();
    page->url = peers.cashier.baseUrl() + "/success";
    page->hidesBottomBarWhenPushed = c.hidesTabBar;
    homeStack()->pushViewController(page, false);
    driver.advance(1);
    EXPECT_EQ(topOf(*page->webView), kBarBottom) << c.hidesTabBar;
    const auto toolbar = driver.find<ui::Toolbar>();
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(bottomOf(*toolbar), c.toolbarBottom) << c.hidesTabBar;
    EXPECT_EQ(bottomOf(*page->webView), topOf(*toolbar));
    homeStack()->popToRootViewControllerAnimated(false);
    driver.advance(1);
  }
}

TEST_F(ScreensUnderTheBar, TabRootsBeginRightBelowTheBarAndEndAboveTheTabBar) {
  signInAsSample();
  // Mine: its header is the first thing below the bar.
  ASSERT_EQ(run("tab 2"), "ok");
  driver.advance(1);
  auto mineStack = std::static_pointer_cast<ui::NavigationController>(app->tabbarController->viewControllers()[2]);
  auto mine = std::dynamic_pointer_cast<MyInfoVC>(mineStack->viewControllers().front());
  ASSERT_TRUE(mine);
  EXPECT_EQ(topOf(*mine->headView), kBarBottom);
  EXPECT_LE(bottomOf(*mine->loginOutBtn), kTabBarTop);

  // Orders: the list starts 10 points below the bar, and its last order
  // scrolls up clear of the tab bar.
  ASSERT_EQ(run("tab 1"), "ok");
  ASSERT_TRUE(answered("order/listn"));
  driver.advance(1);
  auto orders = ordersScreen();
  ASSERT_TRUE(orders);
  auto first = orders->tableView()->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(first);
  EXPECT_EQ(topOf(*first), kBarBottom + 10);
  // Every page, then the end of the list.
  for (int i = 0; i < 4; ++i) scrollToEnd(orders->tableView());
  const int lastRow = static_cast<int>(orders->dataArray().size()) - 1;
  auto last = orders->tableView()->cellForRowAtIndexPath({0, lastRow});
  ASSERT_TRUE(last);
  EXPECT_LE(bottomOf(*last), kTabBarTop);
}

// The login overlay hides the bar while it shows; signing in on it brings
// the bar back over a list already laid out without it.
TEST_F(ScreensUnderTheBar, TheOrdersListBeginsBelowTheBarAfterASignInOnTheTabsOwnOverlay) {
  ASSERT_EQ(run("tab 1"), "ok");
  driver.advance(1);
  ASSERT_EQ(run("type #" + std::to_string(kPhoneFieldTag) + " " + sample::kPhone), "ok");
  ASSERT_EQ(run("tap 获取验证码"), "ok");
  ASSERT_TRUE(waitFor([&] { return driver.findByText("60秒") != nullptr; })) << "the code is sent";
  ASSERT_EQ(run("type #" + std::to_string(kCodeFieldTag) + " " + sample::kSmsCode), "ok");
  ASSERT_EQ(run("tap 确认"), "ok");
  ASSERT_TRUE(answered("order/listn"));
  driver.advance(2);
  auto orders = ordersScreen();
  ASSERT_TRUE(orders);
  ASSERT_FALSE(orders->dataArray().empty());
  auto first = orders->tableView()->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(first);
  EXPECT_EQ(topOf(*first), kBarBottom + 10);
}

}  // namespace
}  // namespace mirevo::testing
