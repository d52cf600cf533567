/*
 * Checks the statistics and shared screen behaviour that BaseViewController and BaseUIView give
 * screens inside a launched shell. PageViewTest launches with the tutorial skipped and every
 * record uploaded, then reads the collector by record type: page views from appearances and
 * disappearances, clicks from the back action and from views, and orders. The record builders and
 * nowTimeStamp are checked without a launch, for exact key order and for stamp format.
 * BaseScreenTest covers the background colour, the back button, failure texts, the swipe-back
 * rule, and the way each screen ends only the loading look it started on the shared WaitDialog.
 */
#include "Classes/App/BaseViewController.h"
#include "Classes/Login/LoginView/LoginView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Address/AddressManager.h"
#include "Classes/App/BaseUIView.h"
#include "Classes/App/WebViewController.h"
#include "Classes/Login/AccountManager.h"
#include "Common/WaitDialog.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ProgressOverlay.h"
#include "tests/Classes/App/ShellTestSupport.h"

namespace mirevo::testing {
namespace {

// A screen pushed over a tab root.
class OrderDetailScreen : public BaseViewController {};

// Page names in collector order; a record with no name gives an empty string.
std::vector<std::string> pageNames(const std::vector<Json>& records) {
  std::vector<std::string> names;
  for (const auto& record : records) names.push_back(record.value("page_name", ""));
  return names;
}

class PageViewTest : public ShellTest {
 protected:
  // Every test here starts from a launched tab bar with uploading of every record turned on.
  void SetUp() override {
    ShellTest::SetUp();
    markTutorialSeen();
    launch();
    uploadEveryRecord();
  }
  // Waits until the collector holds `count` records of `type`, and for
  // anything still on its way.
  std::vector<Json> collectedAtLeast(const std::string& type, size_t count) {
    // Waiting for rest after the count is reached lets records still in flight arrive, so the
    // caller gets the full list and not just the first count.
    EXPECT_TRUE(waitFor([&] { return collected(type).size() >= count; }) && driver.waitForRest());
    return collected(type);
  }
  // The cast is unchecked and relies on launch having put a navigation stack in every tab.
  std::shared_ptr<ui::NavigationController> tab(size_t index) const {
    return std::static_pointer_cast<ui::NavigationController>(
        app->tabbarController->viewControllers()[index]);
  }
};

TEST_F(PageViewTest, PushPopAndTabSwitchesRecordAPageViewOnEachAppearanceAndDisappearance) {
  // Trace of the six page views: the home appears at launch; the order list appears on the switch,
  // disappears under the pushed detail screen and reappears on the pop; the detail screen appears
  // and then disappears.
  ASSERT_TRUE(driver.switchTab(1));
  // Nobody is signed in: the orders tab asks for a login, which the user closes.
  LoginView::shareInstance().goOut();
  driver.advance(1);
  tab(1)->pushViewController(std::make_shared<OrderDetailScreen>(), true);
  driver.advance(1);
  ASSERT_TRUE(driver.goBack());
  driver.advance(1);
  // Records of different screens travel on different queues, in no fixed order.
  auto names = pageNames(collectedAtLeast("1", 6));
  std::sort(names.begin(), names.end());
  // The launch screen is never seen: it records nothing; the home records
  // its appearance only (its own disappearance handler records none).
  EXPECT_EQ(names, (std::vector<std::string>{"HomePageViewController", "MyOrderListVC",
                                             "MyOrderListVC", "MyOrderListVC", "OrderDetailScreen",
                                             "OrderDetailScreen"}));
  // After the pop, lastViewController names the order list, the screen now shown.
  EXPECT_EQ(app->lastViewController, "MyOrderListVC");

  // The pop also leaves one click record that names the screen left and the screen it leads to;
  // optional fields that were never set must be absent, not empty.
  const auto clicks = collectedAtLeast("3", 1);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].value("page_name", ""), "OrderDetailScreen");
  EXPECT_EQ(clicks[0].value("event_id", ""), "backButtonTouchEvents");
  EXPECT_EQ(clicks[0].value("event_func", ""), "backButtonTouchEvents");
  EXPECT_EQ(clicks[0].value("next_page_name", ""), "MyOrderListVC");
  for (const char* absent :
       {"page_param", "event_param", "next_page_param", "search_screening", "search_result"}) {
    EXPECT_FALSE(clicks[0].contains(absent)) << absent;
  }
}

TEST_F(PageViewTest, PageViewsCarryTheDeliveryPairOnlyWhenBothAreSet) {
  auto& delivery = AddressManager::sharedAddressManager();
  struct Case {
    const char* name;
    std::string longitude;
    std::string latitude;
    bool deliveryPair;
  };
  const Case cases[] = {{"both set", "116.4", "39.9", true},
                        {"latitude only", "", "39.9", false},
                        {"none", "", "", false}};
  // seen starts at the records made up to the home's first appearance, so each case reads only
  // what its own switch added.
  size_t seen = collectedAtLeast("1", 1).size();  // the home tab's first appearance
  size_t nextTab = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    delivery.longitude = c.longitude;
    delivery.latitude = c.latitude;
    ASSERT_TRUE(driver.switchTab(nextTab));
    // Earlier records are up already: the tab left and the tab shown come
    // last; the home records no disappearance.
    const size_t fresh = nextTab == 2 ? 1 : 2;
    // nextTab goes 2, 0, 2: leaving home for tab 2 adds one record and leaving tab 2 for home adds
    // two, so fresh is 1, 2, 1.
    nextTab = 2 - nextTab;
    const auto all = collectedAtLeast("1", seen + fresh);
    const std::vector<Json> made(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
    seen += fresh;
    ASSERT_EQ(made.size(), fresh);
    for (const auto& record : made) {
      // The delivery pair goes only when both coordinates are non-empty; with latitude alone,
      // neither key appears.
      EXPECT_EQ(record.contains("addressLongitude"), c.deliveryPair);
      EXPECT_EQ(record.contains("addressLatitude"), c.deliveryPair);
      if (c.deliveryPair) {
        EXPECT_EQ(record.value("addressLongitude", ""), c.longitude);
        EXPECT_EQ(record.value("addressLatitude", ""), c.latitude);
      }
      // The device pair always goes, empty after start-up.
      EXPECT_EQ(record.value("gpsLontitude", "?"), "");
      EXPECT_EQ(record.value("gpsLatitude", "?"), "");
      EXPECT_FALSE(record.contains("page_param"));
      EXPECT_FALSE(record.value("page_ts", "").empty());
    }
  }
}

TEST(StatisticsRecords, KeysFollowTheHooksTable) {
  const RecordPositions at{"116.4", "39.9", "116.5", "40.0"};
  // The expected strings are not sorted by key, so they also fix the order in which keys are
  // written; page views carry both pairs, while clicks and orders carry uid and only the device
  // pair, as lon and lat.
  EXPECT_EQ(
      pageViewRecord("1.000000", at, "Home").dump(),
      R"({"page_ts":"1.000000","addressLongitude":"116.4","addressLatitude":"39.9","gpsLontitude":"116.5","gpsLatitude":"40.0","page_name":"Home"})");
  ClickArguments click;
  click.eventId = "goCart";
  // An explicitly set empty search_result is written, unlike optional fields that stay unset.
  click.searchResult = "";
  EXPECT_EQ(
      clickRecord("2.000000", "pin-1", at, "List", click).dump(),
      R"({"uid":"pin-1","page_ts":"2.000000","lon":"116.5","lat":"40.0","page_name":"List","event_id":"goCart","search_result":""})");
  EXPECT_EQ(
      orderRecord("3.000000", "", at, "Settlement", "9001", 12.5).dump(),
      R"({"uid":"","page_ts":"3.000000","lon":"116.5","lat":"40.0","lv1_page_name":"Settlement","sale_ord_id":"9001","order_total_fee":12.5})");
}

TEST(StatisticsRecords, TimeStampIsMillisecondsInFixedNotation) {
  const std::string stamp = nowTimeStamp();
  // The stamp is milliseconds since the epoch with six decimals, so the '.' sits seven characters
  // from the end; divided by 1000, it must lie within a second of the run loop's wall clock.
  ASSERT_GT(stamp.size(), 7u);
  EXPECT_EQ(stamp[stamp.size() - 7], '.');
  EXPECT_NEAR(
      std::stod(stamp) / 1000.0,
      std::chrono::duration<double>(sys::RunLoop::main().wallNow().time_since_epoch()).count(),
      1.0);
}

class BaseScreenTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    markTutorialSeen();
    launch();
  }
  // The home tab's navigation stack, cast without a check as in PageViewTest.
  std::shared_ptr<ui::NavigationController> home() const {
    return std::static_pointer_cast<ui::NavigationController>(
        app->tabbarController->viewControllers()[0]);
  }
};

TEST_F(BaseScreenTest, TheBackButtonOfARootPopsNothingAndNamesTheRootItself) {
  uploadEveryRecord();
  // The home keeps its navigation bar hidden: its back action is called as
  // the bar's button would.
  auto root = std::dynamic_pointer_cast<BaseViewController>(home()->topViewController());
  ASSERT_TRUE(root);
  // A root's back action leaves the stack at one screen, and its click names the root as both page
  // and next page.
  root->backButtonTouchEvents();
  ASSERT_TRUE(waitFor([&] { return !collected("3").empty(); }));
  const auto click = collected("3").front();
  EXPECT_EQ(click.value("page_name", ""), "HomePageViewController");
  EXPECT_EQ(click.value("next_page_name", ""), "HomePageViewController");
  EXPECT_EQ(home()->viewControllers().size(), 1u);
}

TEST_F(BaseScreenTest, ScreensHaveTheBackgroundAndBackButtonOfTheBase) {
  auto screen = std::make_shared<OrderDetailScreen>();
  home()->pushViewController(screen, false);
  driver.settle();
  EXPECT_EQ(screen->view()->backgroundColor(), ui::Color::rgb255(249, 247, 241));
  const auto back = screen->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(back && back->customView());
  // The custom back view keeps its own origin but must measure 22 by 44.
  EXPECT_EQ(back->customView()->frame(), (ui::Rect{back->customView()->frame().origin, {22, 44}}));
  // getCurrentClassName reports the subclass, not BaseViewController.
  EXPECT_EQ(screen->getCurrentClassName(), "OrderDetailScreen");
}

TEST_F(BaseScreenTest, FailureMessagesFallBackToTheNetworkText) {
  auto screen = std::static_pointer_cast<BaseViewController>(home()->topViewController());
  // Both nullopt and an empty string fall back to the network text; any other text is shown as
  // given.
  for (const auto& [given, shown] : std::vector<std::pair<std::optional<std::string>, std::string>>{
           {std::nullopt, "网络异常，请检查网络设置"},
           {"", "网络异常，请检查网络设置"},
           {"网络故障", "网络故障"}}) {
    screen->showFailMessage(given);
    driver.settle();
    EXPECT_TRUE(driver.findByText(shown)) << shown;
  }
}

// A screen freed with its loading look still up takes the look with it, but
// never a look another screen started after it.
TEST_F(BaseScreenTest, AFreedScreenEndsTheLoadingLookItStartedAndNoOther) {
  auto& dialog = WaitDialog::sharedWaitDialog();
  auto first = std::make_shared<OrderDetailScreen>();
  first->startLoading(std::nullopt);
  driver.settle();
  ASSERT_TRUE(dialog.isLoading());
  // Freeing the only owner without calling stopLoading still ends the look within two ticks.
  first.reset();
  driver.advance(2);
  EXPECT_FALSE(dialog.isLoading()) << "its own look ends with it";

  auto earlier = std::make_shared<OrderDetailScreen>();
  auto later = std::make_shared<OrderDetailScreen>();
  earlier->startLoading(std::nullopt);
  later->startLoading(std::nullopt);
  driver.settle();
  // Freeing the earlier owner leaves the later screen's look up until that screen stops it itself.
  earlier.reset();
  driver.advance(2);
  EXPECT_TRUE(dialog.isLoading()) << "the later screen's look stays";
  later->stopLoading();
  driver.advance(2);
  EXPECT_FALSE(dialog.isLoading());
}

// Each way a screen ends its loading look (its reply, its disappearance, a
// memory warning) ends that look, never the look of the screen pushed over
// it meanwhile.
TEST_F(BaseScreenTest, AScreenEndsOnlyTheLoadingLookItStarted) {
  auto& dialog = WaitDialog::sharedWaitDialog();
  struct Case {
    const char* way;
    std::function<void(BaseViewController&)> end;
  };
  const Case cases[] = {
      {"its reply", [](BaseViewController& screen) { screen.stopLoading(); }},
      {"its disappearance", [](BaseViewController& screen) { screen.viewWillDisappear(false); }},
      {"a memory warning", [](BaseViewController& screen) { screen.didReceiveMemoryWarning(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    // ScreenWithItsOwnLook has its look up once it has been pushed, as the check after settle
    // shows.
    auto first = std::make_shared<ScreenWithItsOwnLook>();
    home()->pushViewController(first, false);
    driver.settle();
    ASSERT_TRUE(dialog.isLoading());
    c.end(*first);
    driver.advance(2);
    EXPECT_FALSE(dialog.isLoading()) << "its own look ends";

    // The second round restarts first's look, pushes a screen with its own look, then ends first
    // again, and the pushed screen's look must survive.
    first->startLoading(std::nullopt);
    auto next = std::make_shared<ScreenWithItsOwnLook>();
    home()->pushViewController(next, false);
    driver.settle();
    EXPECT_TRUE(dialog.isLoading()) << "the pushed screen's look is up";
    c.end(*first);
    driver.advance(2);
    EXPECT_TRUE(dialog.isLoading()) << "the pushed screen's look stays";
    next->stopLoading();
    driver.advance(2);
    EXPECT_FALSE(dialog.isLoading());
    // Popping to the root clears the home stack before the next case.
    home()->popToRootViewControllerAnimated(false);
    driver.settle();
  }
}

TEST_F(BaseScreenTest, SwipeBackMayBeginUnlessTheStackHoldsOneScreen) {
  auto root = std::static_pointer_cast<BaseViewController>(home()->topViewController());
  ui::PanGestureRecognizer pan;
  // Swipe back is refused while the stack holds only the root; after a push even the root allows
  // it, and a screen in no stack allows it too.
  EXPECT_FALSE(root->gestureRecognizerShouldBegin(pan));
  home()->pushViewController(std::make_shared<OrderDetailScreen>(), false);
  EXPECT_TRUE(root->gestureRecognizerShouldBegin(pan));
  auto loose = std::make_shared<OrderDetailScreen>();
  EXPECT_TRUE(loose->gestureRecognizerShouldBegin(pan));
}

TEST_F(BaseScreenTest, OrdersAndViewClicksReachTheCollector) {
  uploadEveryRecord();
  // A pin is written and flushed to the account table before any record is made.
  AccountManager::shareInstance().writeTable({{"pin", "pin-77"}});
  AccountManager::shareInstance().flush();
  auto screen = std::make_shared<OrderDetailScreen>();
  home()->pushViewController(screen, false);
  driver.settle();
  // uploadOrder takes the total as text, and the order record keeps "58.00" as text.
  screen->uploadOrder("5001", "58.00");
  auto banner = std::make_shared<BaseUIView>(ui::Rect{0, 0, 320, 150});
  ClickArguments click;
  click.eventId = "banner";
  // A click from a view names the view's class as page_name, and its lon is empty like the device
  // position after start-up.
  banner->uploadClick(click);
  ASSERT_TRUE(waitFor([&] { return !collected("4").empty() && !collected("3").empty(); }));
  const auto order = collected("4").front();
  EXPECT_EQ(order.value("lv1_page_name", ""), "OrderDetailScreen");
  EXPECT_EQ(order.value("sale_ord_id", ""), "5001");
  EXPECT_EQ(order.value("order_total_fee", ""), "58.00");
  const auto viewClick = collected("3").front();
  EXPECT_EQ(viewClick.value("page_name", ""), "BaseUIView");
  EXPECT_EQ(viewClick.value("event_id", ""), "banner");
  EXPECT_EQ(viewClick.value("lon", "?"), "");
}

}  // namespace
}  // namespace mirevo::testing
