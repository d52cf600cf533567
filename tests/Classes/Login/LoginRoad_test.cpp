// The two sign-in roads, walked through the driver on the virtual clock
// against the sample world's loopback peers: the application started as the
// platform starts it, a screen pushed on a tab's stack asks for a login.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/App/AppDelegate.h"
#include "Classes/App/BaseViewController.h"
#include "Classes/App/LaunchViewController.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/LoginView/TwoTypeLoginView.h"
#include "Classes/Login/UserManager.h"
#include "loginlib/VQLoginKeychainStore.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "statistics/QZQTA/QTA/QZQTA.h"
#include "tests/Classes/App/ShellTestSupport.h"
#include "tests/Classes/Login/LoginTestSupport.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/support/RestWaits.h"

namespace mirevo::testing {
namespace {

// Starts the whole application as the platform launches it, with a zero splash delay, Wi-Fi
// reachability and the tutorial marker file already written. Each test then begins on a plain
// screen pushed onto the first tab's navigation stack.
class LoginRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::main().setForTesting({320, 568}, 2);
    sys::Settings::overrideForTesting("SPLASH_DELAY", "0");
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    peers.useAll();
    registerShellImages();
    // An ASSERT here stops SetUp, so no test runs without the marker file in place.
    ASSERT_TRUE(sys::AppPaths::writeFileAtomically(LaunchViewController::tutorialMarkerPath(), ""));
    app = std::make_shared<AppDelegate>();
    ui::Application::sharedApplication().delegate = app;
    ui::Application::sharedApplication().simulateLaunch();
    driver.settle();
    // Lowered to 1 before any test reads the uploaded click records through clickEvents.
    QZQTA::sharedQTA().performancePVStrategy().sendMinLinesWifi = 1;

    // A screen deeper in the home tab's stack needs a signed-in user.
    stack = std::static_pointer_cast<ui::NavigationController>(app->tabbarController->viewControllers()[0]);
    screen = std::make_shared<BaseViewController>();
    screen->setTitle("需要登录");
    stack->pushViewController(screen, false);
    driver.settle();
  }
  void TearDown() override { sys::DispatchQueue::global().drain(); }

  // The phone and maker callbacks both go through onSignedIn. The third callback only records
  // "both". Half a second on the virtual clock lets the overlay finish coming in.
  void present() {
    LoginView::shareInstance().addSelfToVC(
        screen, [this] { onSignedIn("tel"); }, [this] { onSignedIn("qz"); }, [this] { calls.push_back("both"); });
    driver.advance(0.5);
  }
  // Records login state and the notification count at the moment the callback runs, so a test can
  // tell whether storing and announcing came before it.
  void onSignedIn(const std::string& flow) {
    calls.push_back(flow);
    loggedInAtCallback = AccountManager::shareInstance().isLogin;
    heardBeforeCallback = signedIn.count;
  }
  void type(int tag, const std::string& text) {
    ASSERT_TRUE(driver.type(driver.findByTag(tag), text)) << driver.lastError() << "\n" << driver.dump();
  }
  void tap(const std::string& text) { ASSERT_TRUE(driver.tapText(text)) << driver.lastError() << "\n" << driver.dump(); }
  // Walks every upload the collector has received, in order, and keeps the event_id of each click
  // record (type "3") on the LoginView page.
  std::vector<std::string> clickEvents() const {
    std::vector<std::string> events;
    for (const auto& upload : peers.collector.uploads()) {
      for (const auto& record : upload.records()) {
        if (record.value("type", "") == "3" && record.value("page_name", "") == "LoginView") {
          events.push_back(record.value("event_id", ""));
        }
      }
    }
    return events;
  }
  // A fresh start of the process on the same data: what was stored.
  static AccountManager& restartedAccount() {
    // Dropping every singleton makes the next shareInstance build a fresh AccountManager from the
    // stored data, as a restarted process would.
    sys::resetSingletonsForTesting();
    return AccountManager::shareInstance();
  }

  SamplePeers peers;
  std::shared_ptr<AppDelegate> app;
  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<BaseViewController> screen;
  ui::Driver driver;
  // Counts kLoginSuccessNotification posts for the fixture's whole lifetime.
  Heard signedIn{kLoginSuccessNotification};
  std::vector<std::string> calls;
  bool loggedInAtCallback = false;
  // Stays -1 until a callback runs.
  int heardBeforeCallback = -1;
};

TEST_F(LoginRoadTest, SignInWithThePhoneNumberAndTheSmsCode) {
  present();
  ASSERT_TRUE(stack->isNavigationBarHidden());
  type(kPhoneFieldTag, sample::kPhone);
  tap("获取验证码");
  // The countdown label shows "60秒" once the code request has gone out.
  ASSERT_TRUE(waitFor([&] { return driver.findByText("60秒") != nullptr; }));
  // While counting, the get-code button is the one found by its "后重发" title, and it is disabled.
  const auto getCode = std::dynamic_pointer_cast<ui::Button>(driver.findByText("后重发"));
  ASSERT_TRUE(getCode);
  EXPECT_FALSE(getCode->isEnabled());
  // Five virtual seconds, a drained global queue and a settled UI move the label from 60 to 55.
  driver.advance(5);
  sys::DispatchQueue::global().drain();
  driver.settle();
  EXPECT_TRUE(driver.findByText("55秒"));

  type(kCodeFieldTag, sample::kSmsCode);
  tap("确认");
  ASSERT_TRUE(waitFor([&] { return !calls.empty(); }));
  EXPECT_EQ(calls, std::vector<std::string>{"tel"});
  EXPECT_TRUE(loggedInAtCallback);
  // A count of 1 at callback time means the notification was posted before the callback ran.
  EXPECT_EQ(heardBeforeCallback, 1) << "LoginSuccess comes before the callback";
  EXPECT_TRUE(driver.findByText("登录成功"));
  // Half a second later the overlay has left the screen and the navigation bar is back.
  driver.advance(0.5);
  EXPECT_FALSE(stack->isNavigationBarHidden());
  EXPECT_FALSE(LoginView::shareInstance().superview());

  ASSERT_TRUE(waitFor([&] { return clickEvents().size() >= 3; }));
  // One code tap and one sign-in give exactly this sequence of click events: getCodeDown twice,
  // then telLoginDown.
  EXPECT_EQ(clickEvents(), (std::vector<std::string>{"getCodeDown", "getCodeDown", "telLoginDown"}));

  // After the restart, the stored record shows a phone sign-in: logged in, not a maker login, and
  // both the user name and tel equal the number.
  auto& stored = restartedAccount();
  EXPECT_TRUE(stored.isLogin);
  EXPECT_FALSE(stored.isQZLogin);
  EXPECT_EQ(stored.pin(), sample::kAccountPin);
  EXPECT_EQ(stored.tel(), sample::kPhone);
  EXPECT_EQ(stored.userName(), sample::kPhone);
}

// The maker road is checked after two showings that were closed without signing in. The binding
// calls (newUserInfo and login/autoBind) must still go out once each, carrying the maker pin.
TEST_F(LoginRoadTest, SignInWithTheMakerAccountBindsItOnceWhateverTheShowings) {
  // The login server must be reached over https for this road.
  ASSERT_EQ(peers.login.baseUrl().rfind("https://", 0), 0u);
  for (int showing = 0; showing < 2; ++showing) {
    present();
    // (160, 40) lies above the panel, so the tap closes the overlay without signing in.
    ASSERT_TRUE(driver.tapAt({160, 40}));
    driver.advance(0.5);
  }
  present();
  tap("Korvo登录");
  driver.advance(0.5);
  type(kMakerNameFieldTag, sample::kMakerAccount);
  type(kMakerPasswordFieldTag, sample::kMakerPassword);
  tap("确认");
  ASSERT_TRUE(waitFor([&] { return !calls.empty(); }));
  EXPECT_EQ(calls, std::vector<std::string>{"qz"});
  EXPECT_TRUE(loggedInAtCallback);
  EXPECT_EQ(heardBeforeCallback, 1);

  auto& session = UserManager::sharedUserManager();
  EXPECT_EQ(session.getUserPin(), sample::kMakerPin);
  EXPECT_TRUE(session.isLogged);
  // The encoded pin equals the maker pin because the ticket's pin is read back from the keychain.
  EXPECT_EQ(session.getUserEnPin(), sample::kMakerPin) << "the ticket's pin is in the keychain";
  EXPECT_EQ(VQLoginKeychainStore::getPIN(), sample::kMakerPin) << "the ticket is stored";
  EXPECT_TRUE(VQLoginKeychainStore::getA2());
  ASSERT_TRUE(waitFor([&] { return !peers.mainGateway.calls("newUserInfo").empty(); }));
  EXPECT_EQ(peers.mainGateway.calls("newUserInfo").size(), 1u);
  EXPECT_EQ(peers.mainGateway.calls("newUserInfo")[0].body->value("pin", ""), sample::kMakerPin);
  const auto binds = peers.productGateway.calls("login/autoBind");
  ASSERT_EQ(binds.size(), 1u);
  EXPECT_EQ(binds[0].body->value("pin", ""), sample::kMakerPin);

  // One more virtual second brings no second callback or notification, and the panel has already
  // been reset to the phone side for the next showing.
  driver.advance(1);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(signedIn.count, 1);
  EXPECT_FALSE(stack->isNavigationBarHidden());
  const auto& panel = LoginView::shareInstance().back;
  EXPECT_EQ(panel->phoneLoginView->superview(), panel) << "the next showing starts on the phone form";
  EXPECT_FALSE(panel->QZLoginView->superview());
  EXPECT_TRUE(panel->displayingPrimary);

  // After the restart, pin is the account pin returned by the binding and qzPin is the maker pin.
  // tel is empty and isQzLogin is stored as the text "1".
  auto& stored = restartedAccount();
  EXPECT_TRUE(stored.isLogin);
  EXPECT_TRUE(stored.isQZLogin);
  EXPECT_EQ(stored.pin(), sample::kAccountPin);
  EXPECT_EQ(stored.qzPin(), sample::kMakerPin);
  EXPECT_EQ(stored.userName(), sample::kMakerAccount);
  EXPECT_EQ(stored.tel(), "");
  EXPECT_EQ(stored.userDataDic().at("isQzLogin"), "1");
}

}  // namespace
}  // namespace mirevo::testing
