/*
 * Exercises the application shell from launch onward: the tutorial on first launch and its marker
 * file, the three-tab root on later launches, online reports to the login server, start-up effects
 * on shared managers and appearance, crash-report upload, network status relaying, remote
 * notification alerts and push-token registration. Most tests derive from ShellTest and call
 * markTutorialSeen() before launch() when the tutorial should be skipped. They then drive the UI
 * through driver and inspect the login, gateway and push test servers the fixture exposes. Helpers
 * such as launchImageName, hostOfAddress, networkStatusRelay and remoteNotificationAlert are
 * checked as plain functions, with no launch. Work runs on queues, so assertions come after
 * waitForRest(), settle(), advance() or waitFor(), which let the servers hear everything first.
 */
#include "Classes/App/AppDelegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Address/AddressManager.h"
#include "Classes/App/QZUncaughtExceptionHandler.h"
#include "Classes/App/RTutorialView.h"
#include "Classes/App/UpdateVersionManager.h"
#include "Classes/Home/HomePageViewController.h"
#include "Classes/Login/MyInfoVC.h"
#include "Classes/Order/MyOrderListVC.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/TabBar.h"
#include "tests/Classes/App/ShellTestSupport.h"
#include "tests/support/LogRecorder.h"

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;

// Collects the report type of each message the login server got on the online-report path, in
// arrival order, so tests can compare whole sequences.
std::vector<int> onlineReportTypes(const LoginServer& login) {
  std::vector<int> types;
  for (const auto& message : login.messages(LoginServer::kOnlineReportPath))
    types.push_back(message.reportType());
  return types;
}

TEST_F(ShellTest, FirstLaunchShowsTheTutorialAndItsStartButtonLeadsToTheTabBar) {
  launch();
  EXPECT_EQ(app->window, ui::Application::sharedApplication().keyWindow());
  auto tutorial = driver.find<RTutorialView>();
  ASSERT_TRUE(tutorial) << driver.dump();
  EXPECT_TRUE(ui::Application::sharedApplication().statusBarHidden);
  // The marker file must be absent before the start button is tapped and present, empty, after it.
  EXPECT_FALSE(std::filesystem::exists(LaunchViewController::tutorialMarkerPath()));

  // The start button shows on the last page only, and goes again on the way back.
  const std::vector<std::pair<double, bool>> swipes{
      {320, false}, {320, true}, {-320, false}, {320, true}};
  // Trace: the first +320 swipe leaves the button hidden and the second reaches the last page,
  // where it shows; -320 goes back and hides it, and +320 shows it again.
  for (const auto& [delta, shown] : swipes) {
    ASSERT_TRUE(driver.scroll(tutorial->pagesScrollView, {delta, 0})) << driver.lastError();
    // advance(1) moves the driver's clock on, so visibility is read only after the scroll has been
    // handled.
    driver.advance(1);
    EXPECT_EQ(driver.isVisible(*tutorial->doneButton), shown) << "after " << delta;
  }
  // Tapping start replaces the tutorial with the tab bar as the window root, shows the status bar
  // again and writes the marker, as the checks below show.
  ASSERT_TRUE(driver.tap(tutorial->doneButton)) << driver.lastError();

  ASSERT_TRUE(app->tabbarController);
  EXPECT_EQ(app->window->rootViewController(), app->tabbarController);
  EXPECT_EQ(app->tabbarController->selectedIndex(), 0u);
  EXPECT_FALSE(ui::Application::sharedApplication().statusBarHidden);
  EXPECT_TRUE(std::filesystem::exists(LaunchViewController::tutorialMarkerPath()));
  EXPECT_EQ(std::filesystem::file_size(LaunchViewController::tutorialMarkerPath()), 0u);
  EXPECT_FALSE(driver.find<RTutorialView>());
}

TEST_F(ShellTest, LaterLaunchesGoStraightToTheTabBarWithItsThreeRoots) {
  markTutorialSeen();
  launch();
  ASSERT_TRUE(app->tabbarController) << driver.dump();
  EXPECT_EQ(app->window->rootViewController(), app->tabbarController);
  EXPECT_FALSE(driver.find<RTutorialView>());
  EXPECT_FALSE(ui::Application::sharedApplication().statusBarHidden);

  struct Tab {
    const char* title;
    const char* image;
    const char* selectedImage;
  };
  // Expected title and image names per tab, in tab order; each tab's root screen must carry the
  // same title as its tab item.
  const Tab tabs[] = {{"Mirevo", "tabbar_index", "tabbar_index_selected"},
                      {"订单列表", "tabbar_order", "tabbar_order_selected"},
                      {"我的Mirevo", "tabbar_mine", "tabbar_mine_selected"}};
  const auto& stacks = app->tabbarController->viewControllers();
  ASSERT_EQ(stacks.size(), 3u);
  for (size_t i = 0; i < stacks.size(); ++i) {
    SCOPED_TRACE(tabs[i].title);
    // Each tab holds a navigation stack whose first screen owns the tab item, and both images must
    // use the AlwaysOriginal rendering mode so the tab bar does not tint them.
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(stacks[i]);
    ASSERT_TRUE(stack);
    const auto item = stack->viewControllers().front()->tabBarItem();
    EXPECT_EQ(stack->viewControllers().front()->title(), tabs[i].title);
    EXPECT_EQ(item->title(), tabs[i].title);
    EXPECT_EQ(item->image()->name(), tabs[i].image);
    EXPECT_EQ(item->selectedImage()->name(), tabs[i].selectedImage);
    EXPECT_EQ(item->image()->renderingMode(), ui::Image::RenderingMode::AlwaysOriginal);
    EXPECT_EQ(item->selectedImage()->renderingMode(), ui::Image::RenderingMode::AlwaysOriginal);
  }
  // Root screens are checked by type, in tab order: home, order list, my-info.
  EXPECT_TRUE(std::dynamic_pointer_cast<HomePageViewController>(
      std::static_pointer_cast<ui::NavigationController>(stacks[0])->topViewController()));
  EXPECT_TRUE(std::dynamic_pointer_cast<MyOrderListVC>(
      std::static_pointer_cast<ui::NavigationController>(stacks[1])->topViewController()));
  EXPECT_TRUE(std::dynamic_pointer_cast<MyInfoVC>(
      std::static_pointer_cast<ui::NavigationController>(stacks[2])->topViewController()));
}

TEST_F(ShellTest, EveryTabCanBeChosenTheCurrentOneIncluded) {
  markTutorialSeen();
  launch();
  // Tab 2 is picked twice in a row, so choosing the tab already shown must also succeed; the run
  // ends back on tab 0.
  for (const size_t tab : {0u, 2u, 2u, 1u, 0u}) {
    ASSERT_TRUE(driver.switchTab(tab)) << driver.lastError();
    EXPECT_EQ(app->tabbarController->selectedIndex(), tab);
  }
}

TEST_F(ShellTest, OnlineReportsFollowLaunchBackgroundAndReturn) {
  markTutorialSeen();
  launch();
  ASSERT_TRUE(driver.waitForRest());
  // A start sends 1 and then 2, each as a task of its own on the global
  // queue: they may reach the server in either order.
  auto atStart = onlineReportTypes(login);
  std::sort(atStart.begin(), atStart.end());
  EXPECT_EQ(atStart, (std::vector<int>{1, 2}));
  // Going to the background and back must add exactly two reports, type 3 then type 2; unlike the
  // start pair, these are checked in their arrival order.
  auto& application = ui::Application::sharedApplication();
  application.simulateEnterBackground();
  ASSERT_TRUE(driver.waitForRest());
  application.simulateEnterForeground();
  ASSERT_TRUE(driver.waitForRest());
  const auto all = onlineReportTypes(login);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(std::vector<int>(all.begin() + 2, all.end()), (std::vector<int>{3, 2}));
}

// Every position field of the shared address manager is seeded before launch so the test can tell
// which ones start-up clears: the GPS and POI fields go empty while address keeps its value.
TEST_F(ShellTest, StartUpClearsTheDevicePositionAndSetsTheLooks) {
  auto& delivery = AddressManager::sharedAddressManager();
  delivery.gpsLatitude = "39.9";
  delivery.gpsLontitude = "116.4";
  delivery.gpsAddress = "旧地址";
  delivery.gpsAreaName = "北京-朝阳";
  delivery.poiAddress = "旧地址";
  delivery.address = "kept";
  markTutorialSeen();
  launch();
  EXPECT_EQ(delivery.gpsLatitude, "");
  EXPECT_EQ(delivery.gpsLontitude, "");
  EXPECT_EQ(delivery.gpsAddress, "");
  EXPECT_EQ(delivery.gpsAreaName, "");
  EXPECT_EQ(delivery.poiAddress, "");
  EXPECT_EQ(delivery.address, "kept");

  EXPECT_EQ(ui::Appearance::navigationBar().barTintColor, ui::Color::rgb255(250, 248, 245));
  EXPECT_EQ(ui::Appearance::navigationBar().titleTextAttributes->foregroundColor,
            ui::Color::rgb255(138, 58, 82));
  EXPECT_EQ(ui::Appearance::tabBar().backgroundImage->fillColor(), ui::Color::rgb255(138, 58, 82));
  EXPECT_EQ(ui::Appearance::tabBarItem().selectedTitleAttributes->foregroundColor,
            ui::Color::whiteColor());
  // The notification types asked for at start-up are compared as one combined value; the analytics
  // channel must be the store channel with debug mode off, and muData starts empty.
  EXPECT_EQ(ui::Application::sharedApplication().registeredNotificationTypes(), 7u);
  EXPECT_EQ(QZQTA::sharedQTA().channel(), "apple_store");
  EXPECT_FALSE(QZQTA::getDebugMode());
  EXPECT_EQ(app->muData, "");
}

TEST_F(ShellTest, StartUpUploadsTheReportAnEarlierCrashLeft) {
  // Writes a crash record in the data directory before launch: its first line names a signal and
  // the next one holds a single stack frame.
  ASSERT_TRUE(sys::AppPaths::writeFileAtomically(sys::AppPaths::dataDirectory() / "crash-record",
                                                 "mirevo-crash signal 11\nframe\n"));
  markTutorialSeen();
  launch();
  // The test waits for any gateway call, then polls for the crash upload, since other start-up
  // requests may reach the gateway first.
  ASSERT_TRUE(gateway.waitForCalls(1));
  ASSERT_TRUE(waitFor([&] { return !gateway.calls("gw/crashContent").empty(); }));
  const auto body = gateway.calls("gw/crashContent").front().body.value_or(Json::object());
  // Trace: the signal number goes into the reason line, the name is the handler's signal exception
  // name, and the lines after the first become the stack, with the trailing newline dropped.
  EXPECT_EQ(body.value("crashContent", ""),
            "Exception reason：Signal 11 was raised.\nException "
            "name：QZUncaughtExceptionHandlerSignalExceptionName\n"
            "Exception stack：frame");
}

// A height of 480 gives the plain launch image; 568 and the taller 667 both give the 568h image.
TEST(AppDelegate, LaunchImageFollowsTheScreenHeight) {
  EXPECT_EQ(launchImageName(480), "Default.png");
  EXPECT_EQ(launchImageName(568), "Default-568h.png");
  EXPECT_EQ(launchImageName(667), "Default-568h.png");
}

// The host is the text between the scheme and the first port colon or slash; an address with
// neither a scheme nor a path is returned whole.
TEST(AppDelegate, GatewayHostComesFromItsAddress) {
  EXPECT_EQ(hostOfAddress("https://gw.mirevo.com/client?functionId="), "gw.mirevo.com");
  EXPECT_EQ(hostOfAddress("http://127.0.0.1:8080/client?functionId="), "127.0.0.1");
  EXPECT_EQ(hostOfAddress("gw.mirevo.com"), "gw.mirevo.com");
}

TEST(AppDelegate, NetworkStatusRelayAsksFreshMonitorsOnlyAsNeeded) {
  struct Case {
    bool sender;
    bool internet;
    bool wifi;
    const char* status;
    int asked;  // fresh monitors asked
  };
  // A true sender answers "work" and asks no monitor; otherwise the internet monitor is asked
  // first and the Wi-Fi monitor only if the first says no, so "fail" comes only after both have
  // been asked and refused.
  const Case cases[] = {{true, false, false, "work", 0},
                        {false, true, false, "work", 1},
                        {false, false, true, "work", 2},
                        {false, false, false, "fail", 2},
                        {true, true, true, "work", 0}};
  for (const auto& c : cases) {
    int asked = 0;
    const auto status = networkStatusRelay(
        c.sender, [&] { return ++asked, c.internet; }, [&] { return ++asked, c.wifi; });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(asked, c.asked);
  }
}

TEST_F(ShellTest, ReachabilityChangesArePostedAsNetStatusChange) {
  markTutorialSeen();
  launch();
  std::vector<std::string> posted;
  auto& center = sys::NotificationCenter::defaultCenter();
  sys::ScopedObserver observer(center,
                               center.addObserver(kNetStatusChangeNotification, [&](const auto& n) {
                                 posted.push_back(std::any_cast<std::string>(n.object));
                               }));
  // Setting the shared network conditions stands for a reachability change, and settle() lets the
  // notification arrive; a change may post more than once, so only the last value is checked.
  sys::NetworkConditions::shared().set(sys::NetworkStatus::NotReachable);
  driver.settle();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.back(), "fail");
  const size_t failures = posted.size();
  sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWWAN);
  driver.settle();
  ASSERT_GT(posted.size(), failures);
  EXPECT_EQ(posted.back(), "work");
}

TEST(AppDelegate, RemoteNotificationAlertReadsTitleAndMessage) {
  struct Case {
    const char* payload;
    const char* title;
    const char* message;
  };
  // The title is used only when it is a non-empty string, and otherwise falls back to a fixed
  // text; the message comes only from an aps.alert that is a string, so an object alert, a string
  // aps, an empty object or an array payload all give an empty message.
  const Case cases[] = {
      {R"({"title":"到货提醒","aps":{"alert":"您的订单已送达"}})", "到货提醒", "您的订单已送达"},
      {R"({"title":"","aps":{"alert":"文本"}})", "消息推送", "文本"},
      {R"({"title":7,"aps":{"alert":"文本"}})", "消息推送", "文本"},
      {R"({"aps":{"alert":{"body":"x"}}})", "消息推送", ""},
      {R"({"aps":"alert"})", "消息推送", ""},
      {R"({})", "消息推送", ""},
      {R"([1,2])", "消息推送", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    const auto alert = remoteNotificationAlert(Json::parse(c.payload));
    EXPECT_EQ(alert.title, c.title);
    EXPECT_EQ(alert.message, c.message);
  }
}

TEST_F(ShellTest, ARemoteNotificationShowsAnAlertWithOneButton) {
  markTutorialSeen();
  launch();
  // The empty title must fall back to the default title, and the alert's single button must
  // dismiss it.
  ui::Application::sharedApplication().simulateRemoteNotification(
      Json::parse(R"({"title":"","aps":{"alert":"您的订单已发货"}})"));
  driver.settle();
  const auto alert = driver.alert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "消息推送");
  EXPECT_EQ(alert->message, "您的订单已发货");
  EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确认"}));
  EXPECT_TRUE(driver.tapAlertButton("确认"));
  EXPECT_FALSE(driver.alert());
}

// The push token as the platform hands it over: 32 bytes.
std::string tokenBytes(char fill) { return std::string(32, fill); }
// Hex-encodes the 32-byte token that tokenBytes builds, high nibble first and in lower case: fill
// '\x01' gives "01" 32 times, 64 characters. This is the text stored under kPushDeviceTokenKey and
// sent to both services.
std::string tokenText(char fill) {
  static const char* kHex = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(fill);
  std::string text;
  for (int i = 0; i < 32; ++i) text += {kHex[byte >> 4], kHex[byte & 0xF]};
  return text;
}

// Adds to ShellTest a way to deliver device tokens and to read the stored registration-success
// flag.
class PushTokenTest : public ShellTest {
 protected:
  // The platform delivers the token (as at each start); returns how many
  // "gw/saveToken" requests went out for it.
  size_t deliver(const std::string& token) {
    // Counting before and after keeps requests from start-up or earlier steps out of this
    // delivery's count.
    const size_t before = gateway.calls("gw/saveToken").size();
    ui::Application::sharedApplication().simulateDeviceToken(token);
    EXPECT_TRUE(driver.waitForRest());
    return gateway.calls("gw/saveToken").size() - before;
  }
  // The flag under kPushRegisterSuccessKey is the one the checks below expect to be set once the
  // gateway accepts a token.
  static bool registered() {
    return sys::UserDefaults::standardUserDefaults().boolForKey(kPushRegisterSuccessKey);
  }
};

TEST_F(PushTokenTest, ATokenIsRegisteredUnlessTheSameOneSucceededBefore) {
  markTutorialSeen();
  launch();
  // First start: both services hear of it; the token is stored before any reply.
  Reply slow = ProductGatewayServer::envelope("0", "", nullptr);
  // Delaying the first reply by 200 ms lets the test see the token already stored in user defaults
  // before the gateway answers.
  slow.delay = 200ms;
  gateway.answerRaw("gw/saveToken", slow);
  ui::Application::sharedApplication().simulateDeviceToken(tokenBytes('\x01'));
  EXPECT_EQ(sys::UserDefaults::standardUserDefaults().stringForKey(kPushDeviceTokenKey),
            tokenText('\x01'));
  ASSERT_TRUE(waitFor([&] { return registered(); }));
  ASSERT_TRUE(push.waitForCalls(1));
  ASSERT_TRUE(waitFor([&] { return !push.calls("REG").empty(); }));
  const auto saved = gateway.calls("gw/saveToken");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].raw.method, "POST");
  const Json body = saved[0].body.value_or(Json());
  EXPECT_EQ(body.value("deviceToken", ""), tokenText('\x01'));
  EXPECT_EQ(body.value("appName", ""), "Mirevo");
  EXPECT_FALSE(body.value("appVersion", "").empty());
  EXPECT_FALSE(body.value("osVersion", "").empty());
  // The push service's "ct" field carries the same hex text as the gateway body.
  EXPECT_EQ(push.calls("REG").back().value("ct"), tokenText('\x01'));
  // Start-up made the client's User-Agent the default of every request.
  EXPECT_TRUE(push.calls("REG")
                  .back()
                  .raw.header("User-Agent")
                  .value_or("")
                  .starts_with("Brisa 1.0.0 (iPhone; iOS 7.0;"));

  struct Step {
    const char* name;
    Reply reply;  // the gateway's answer from now on
    std::string token;
    size_t sent;           // "gw/saveToken" requests for this delivery
    bool registeredAfter;  // the stored flag once answered
  };
  // Each step's reply answers its own delivery, while its name describes the reply before it.
  // Trace: token 1 already succeeded, so nothing is sent. Token 2 is new, so it is sent, and code
  // "1" leaves the flag false. It is resent after that failure, and the number 0, unlike the
  // string "0", still counts as failure. A 500 fails too. Only the string "0" sets the flag, after
  // which the same token sends nothing.
  const Step steps[] = {
      {"same token after code 0", ProductGatewayServer::envelope("0", "", nullptr),
       tokenBytes('\x01'), 0, true},
      {"new token", ProductGatewayServer::envelope("1", "busy", nullptr), tokenBytes('\x02'), 1,
       false},
      {"same token after code 1", ProductGatewayServer::envelope(0, "", nullptr),
       tokenBytes('\x02'), 1, false},
      {"same token after the number 0", Reply::text("down", 500), tokenBytes('\x02'), 1, false},
      {"same token after a failure", ProductGatewayServer::envelope("0", "", nullptr),
       tokenBytes('\x02'), 1, true},
      {"same token once registered", ProductGatewayServer::envelope("0", "", nullptr),
       tokenBytes('\x02'), 0, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    gateway.answerRaw("gw/saveToken", step.reply);
    EXPECT_EQ(deliver(step.token), step.sent);
    EXPECT_EQ(registered(), step.registeredAfter);
  }
  // The push service heard of the new token too, once.
  EXPECT_EQ(push.calls("REG").size(), 2u);
  EXPECT_EQ(push.calls("REG").back().value("ct"), tokenText('\x02'));
}

TEST_F(PushTokenTest, AnEmptyTokenOrARefusalSendsNothing) {
  markTutorialSeen();
  launch();
  EXPECT_EQ(deliver(""), 0u);
  // A refusal from the platform must neither reach the gateway nor store any token.
  ui::Application::sharedApplication().simulateRegistrationFailure(
      {"NSCocoaErrorDomain", 3010, "no push here"});
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(gateway.calls("gw/saveToken").empty());
  EXPECT_FALSE(sys::UserDefaults::standardUserDefaults().stringForKey(kPushDeviceTokenKey));
}

TEST_F(PushTokenTest, StartUpNeverLogsTheTokenWhateverTheGatewaySays) {
  LogRecorder log;
  markTutorialSeen();
  launch();
  // Three different tokens, answered as accepted, refused and server error; each is new, so each
  // goes once to the gateway and once to the push service.
  const std::string tokens[] = {tokenBytes('\x5a'), tokenBytes('\x6b'), tokenBytes('\x7c')};
  const Reply replies[] = {ProductGatewayServer::envelope("0", "", nullptr),
                           ProductGatewayServer::envelope("1", "busy", nullptr), Reply::text("down", 500)};
  for (size_t i = 0; i < std::size(tokens); ++i) {
    gateway.answerRaw("gw/saveToken", replies[i]);
    EXPECT_EQ(deliver(tokens[i]), 1u);
  }
  EXPECT_EQ(push.calls("REG").size(), 3u);
  // The log must hold lines, which shows logging was on, and secretsInLog must find none of the
  // raw or hex tokens in it.
  ASSERT_FALSE(log.lines().empty()) << "debug logging was on";
  EXPECT_EQ(secretsInLog(log.lines(), {tokenText('\x5a'), tokenText('\x6b'), tokenText('\x7c'), tokens[0],
                                       tokens[1], tokens[2]}),
            std::vector<std::string>{});
}

TEST_F(ShellTest, AlertHandlersNoAlertReaches) {
  markTutorialSeen();
  launch();
  // A blank alert is passed straight to each delegate handler; on the app, index 0 opens nothing
  // and index 1 opens the develop page.
  auto alert = ui::AlertView::make("", "");
  app->clickedButtonAtIndex(*alert, 0);
  app->clickedButtonAtIndex(*alert, 1);
  EXPECT_EQ(ui::Application::sharedApplication().openedURLs(),
            (std::vector<std::string>{kDevelopPageUrl.value()}));

  auto& updates = UpdateVersionManager::sharedUpdateVersionManager();
  int calls = 0;
  // checkVersionWithCompletion keeps no completion and never calls the one given here.
  updates.checkVersionWithCompletion([&](bool) { ++calls; });
  EXPECT_FALSE(updates.completionBlock) << "the check keeps nothing";
  std::vector<bool> heard;
  // A completion set by hand is called by button 0: with true at first, and with false once
  // forceUpdate and newest are set.
  updates.completionBlock = [&](bool needsUpdate) { heard.push_back(needsUpdate); };
  updates.clickedButtonAtIndex(*alert, 0);
  updates.forceUpdate = true;
  updates.newest = true;
  updates.clickedButtonAtIndex(*alert, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(ui::Application::sharedApplication().openedURLs().back(), kUpdateSiteUrl.value());

  QZUncaughtExceptionHandler crashAlert;
  // On the crash alert, button 1 leaves it up and only button 0 dismisses it.
  crashAlert.clickedButtonAtIndex(*alert, 1);
  EXPECT_FALSE(crashAlert.dismissed);
  crashAlert.clickedButtonAtIndex(*alert, 0);
  EXPECT_TRUE(crashAlert.dismissed);
}

}  // namespace
}  // namespace mirevo::testing
