// The Mine tab's road, walked through the driver on the virtual clock against
// the sample world's loopback peers, from the shell's tab bar: the logged-out
// look, About without a login, a sign-in asked for by the address row, the
// address list, feedback, and logout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Address/AddressManagerVC.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/App/LaunchViewController.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/FeedbackRules.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/LoginView/TwoTypeLoginView.h"
#include "Classes/Login/MineAboutViewController.h"
#include "Classes/Login/MineContactViewController.h"
#include "Classes/Login/MyInfoVC.h"
#include "Classes/Login/MyViewController.h"
#include "Classes/Login/UserManager.h"
#include "Classes/Login/UserModel.h"
#include "Common/CommonUtilityTable.h"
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

// Each test runs against a full launch through AppDelegate, so the Mine screen is reached only
// through the shell's tab bar; app, stack and mine are filled by launch() and openMineTab() and
// read by the helpers below.
class MineRoadTest : public ::testing::Test {
 protected:
  // Screen size, the zero splash delay, Wi-Fi reachability, the sample peers and the shell images
  // are all in place before launch(), so the launched application starts under them.
  void SetUp() override {
    ui::Screen::main().setForTesting({320, 568}, 2);
    sys::Settings::overrideForTesting("SPLASH_DELAY", "0");
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    peers.useAll();
    registerShellImages();
    // An ASSERT here returns from SetUp before launch(), and Google Test then skips the test body,
    // so no test runs without the tutorial marker file on disk.
    ASSERT_TRUE(sys::AppPaths::writeFileAtomically(LaunchViewController::tutorialMarkerPath(), ""));
    launch();
  }
  // Draining the global queue at the end keeps blocks queued by one test from being left pending
  // into the next.
  void TearDown() override { sys::DispatchQueue::global().drain(); }

  // The delegate is held by the fixture in app as well as set on the shared application; settle()
  // lets the simulated launch finish before any test looks at the tab bar.
  void launch() {
    app = std::make_shared<AppDelegate>();
    ui::Application::sharedApplication().delegate = app;
    ui::Application::sharedApplication().simulateLaunch();
    driver.settle();
    // Set only after the launch has settled, so it overrides what the launch left in the strategy;
    // mineClicks reads click records solely from uploads the collector has received.
    QZQTA::sharedQTA().performancePVStrategy().sendMinLinesWifi = 1;
  }
  // The Mine tab shown, its stack and root screen at hand.
  void openMineTab() {
    // Tab index 2 is the Mine tab. A failed ASSERT returns only from this helper, which is why
    // most callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(driver.switchTab(2)) << driver.lastError() << driver.dump();
    driver.settle();
    // This cast is unchecked, so tab 2 must hold a navigation controller; the Mine screen is taken
    // as the bottom of its stack, and that dynamic cast is checked below.
    stack = std::static_pointer_cast<ui::NavigationController>(app->tabbarController->viewControllers()[2]);
    mine = std::dynamic_pointer_cast<MyInfoVC>(stack->viewControllers().front());
    ASSERT_TRUE(mine);
  }
  void selectRow(int row) {
    ASSERT_TRUE(driver.selectRow(mine->tableView, {0, row})) << driver.lastError();
    // Half a second on the virtual clock lets a pushed screen or the login overlay finish coming
    // in before the caller looks at the stack.
    driver.advance(0.5);
  }
  void tap(const std::string& text) { ASSERT_TRUE(driver.tapText(text)) << driver.lastError() << "\n" << driver.dump(); }
  void type(const std::shared_ptr<ui::View>& field, const std::string& text) {
    ASSERT_TRUE(driver.type(field, text)) << driver.lastError() << "\n" << driver.dump();
  }
  // Logged out means the header's login button shows while the name label and the logout button
  // are hidden; loggedInLookShowing is its mirror and also checks that the label reads the given
  // name.
  bool loggedOutLook() const {
    return ui::Driver::isVisible(*mine->headView->loginBut) && mine->headView->contentLabel->isHidden() &&
           mine->loginOutBtn->isHidden();
  }
  bool loggedInLookShowing(const std::string& name) const {
    return mine->headView->loginBut->isHidden() && ui::Driver::isVisible(*mine->headView->contentLabel) &&
           mine->headView->contentLabel->text() == name && ui::Driver::isVisible(*mine->loginOutBtn);
  }
  // Rebuilt on every call from all uploads so far, in upload then record order, so waitFor can
  // poll it; a record lacking type or page_name reads them as empty and is skipped.
  std::vector<std::string> mineClicks() const {
    std::vector<std::string> events;
    for (const auto& upload : peers.collector.uploads()) {
      for (const auto& record : upload.records()) {
        if (record.value("type", "") == "3" && record.value("page_name", "") == "MyInfoVC") {
          events.push_back(record.value("event_id", ""));
        }
      }
    }
    return events;
  }
  Json feedbackReceived() {
    // The world's data is read under its lock and the feedback entry is returned by value, so the
    // caller compares a snapshot.
    return peers.world.locked([](Json& data) { return data["feedback"]; });
  }
  // Seeing the 60秒 countdown is taken as proof the code request went through before the code is
  // typed; the helper stops at the confirm tap and leaves waiting for the login's outcome to the
  // caller.
  void signInByPhone() {
    type(driver.findByTag(kPhoneFieldTag), sample::kPhone);
    tap("获取验证码");
    ASSERT_TRUE(waitFor([&] { return driver.findByText("60秒") != nullptr; }));
    type(driver.findByTag(kCodeFieldTag), sample::kSmsCode);
    tap("确认");
  }

  // peers is declared first, so it is built before and destroyed after app and driver.
  SamplePeers peers;
  std::shared_ptr<AppDelegate> app;
  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<MyInfoVC> mine;
  ui::Driver driver;
};

// Nothing in the application opens the earlier Mine screen; the console
// pushes it on the shown tab as this test does.
TEST_F(MineRoadTest, TheEarlierMineScreenHidesTheBarAndIsLeftByAnotherTab) {
  openMineTab();
  // MyViewController is pushed by hand onto the Mine stack; settle() finishes the animated push
  // before the top is checked.
  auto earlier = std::make_shared<MyViewController>();
  stack->pushViewController(earlier, true);
  driver.settle();
  ASSERT_EQ(stack->topViewController(), earlier);
  EXPECT_EQ(earlier->title(), "我的");
  EXPECT_TRUE(stack->isNavigationBarHidden());
  EXPECT_FALSE(driver.goBack());  // no bar, so no back button: a tab switch leaves it
  // Switching to tab 0 is the way out, checked by the selected index.
  ASSERT_TRUE(driver.switchTab(0)) << driver.lastError();
  driver.settle();
  EXPECT_EQ(app->tabbarController->selectedIndex(), 0u);
}

TEST_F(MineRoadTest, SignInFromTheAddressRowThenAddressesFeedbackAndLogout) {
  ASSERT_NO_FATAL_FAILURE(openMineTab());
  EXPECT_TRUE(driver.findByText("我的Mirevo"));
  EXPECT_TRUE(loggedOutLook());
  // The banner comes in from the sample product gateway after the screen appears, so it is waited
  // for rather than read at once.
  ASSERT_TRUE(waitFor([&] { return driver.findByText("吐槽有奖") != nullptr; })) << "the row's banner";

  // About opens without a login.
  selectRow(MyInfoVC::kAboutRow);
  // About is pushed although nobody is signed in, and it hides the tab bar while shown; going back
  // leaves the Mine screen alone on the stack.
  ASSERT_TRUE(std::dynamic_pointer_cast<MineAboutViewController>(stack->topViewController()));
  EXPECT_TRUE(driver.findByText("关于我们"));
  EXPECT_TRUE(stack->topViewController()->hidesBottomBarWhenPushed);
  ASSERT_TRUE(driver.goBack()) << driver.lastError();
  driver.advance(0.5);
  ASSERT_EQ(stack->viewControllers().size(), 1u);

  // The address row asks for a login; after it the list is not opened.
  Heard noneLogin(kNoneLoginNotification);
  // Both listeners exist before the row is tapped, so notifications posted by the sign-in are
  // counted.
  Heard loginSuccess(kLoginSuccessNotification);
  selectRow(MyInfoVC::kAddressRow);
  // Tapping the address row while logged out attaches the shared login overlay to the Mine
  // screen's view instead of pushing the list.
  ASSERT_EQ(LoginView::shareInstance().superview(), mine->view());
  signInByPhone();
  // The test waits on the none-login notification, then advances 2 seconds before checking that
  // exactly one login success was also heard and that the overlay is gone.
  ASSERT_TRUE(waitFor([&] { return noneLogin.count == 1; }));
  driver.advance(2);  // the overlay flies out and "登录成功" fades
  EXPECT_EQ(loginSuccess.count, 1);
  EXPECT_TRUE(loggedInLookShowing(sample::kPhone));
  EXPECT_EQ(stack->viewControllers().size(), 1u) << "the list waits for a second tap";
  EXPECT_FALSE(LoginView::shareInstance().superview());

  // The second tap, now signed in, pushes the address list marked fromHome; its rows arrive from
  // the sample address book, hence the wait.
  selectRow(MyInfoVC::kAddressRow);
  const auto list = std::dynamic_pointer_cast<AddressManagerVC>(stack->topViewController());
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->fromHome);
  ASSERT_TRUE(waitFor([&] { return !list->rows().empty(); })) << "the sample book of the new account";
  ASSERT_TRUE(driver.goBack()) << driver.lastError();
  driver.advance(0.5);

  // Feedback goes out with the account's pin and closes after its alert.
  selectRow(MyInfoVC::kFeedbackRow);
  // The sent text and the account's pin must reach the sample world as its only feedback entry,
  // and tapping ok on the received alert pops back to the Mine screen.
  const auto contact = std::dynamic_pointer_cast<MineContactViewController>(stack->topViewController());
  ASSERT_TRUE(contact);
  EXPECT_TRUE(driver.findByText(feedback_rules::kPlaceholder));
  type(contact->textView(), "配送很快，希望水果更多");
  tap("发送");
  ASSERT_TRUE(waitFor([&] { return driver.alert().has_value(); }));
  EXPECT_EQ(driver.alert()->title, feedback_rules::kReceived);
  EXPECT_EQ(driver.alert()->buttons, std::vector<std::string>{"ok"});
  ASSERT_TRUE(driver.tapAlertButton("ok")) << driver.lastError();
  driver.advance(0.5);
  EXPECT_EQ(stack->viewControllers().size(), 1u);
  EXPECT_EQ(feedbackReceived(),
            Json::array({{{"contact", sample::kAccountPin}, {"content", "配送很快，希望水果更多"}}}));

  // Logout asks nothing.
  Heard exited("exitAccount");
  // exited is read right after the tap with no wait, so logout posts exitAccount during the tap
  // itself, and no alert asks for confirmation.
  tap("退出登录");
  EXPECT_EQ(exited.count, 1);
  EXPECT_FALSE(driver.alert());
  EXPECT_TRUE(loggedOutLook());
  EXPECT_FALSE(AccountManager::shareInstance().isLogin);

  // Clicks reach the collector through uploads, so the test waits for five before comparing. Five
  // row actions give five events: the first address-row tap, made logged out, is recorded as
  // loginIn, and only the second as AddressManager.
  ASSERT_TRUE(waitFor([&] { return mineClicks().size() >= 5; }));
  EXPECT_EQ(mineClicks(),
            (std::vector<std::string>{"About", "loginIn", "AddressManager", "ContactCustomer", "loginOut"}));
}

TEST_F(MineRoadTest, TheHeadersLoginButtonSignsInWithTheMakerAccount) {
  ASSERT_NO_FATAL_FAILURE(openMineTab());
  // The header's login button is found by its accessibility label; it opens the same shared
  // overlay on the Mine screen as the address row does.
  ASSERT_TRUE(driver.tap(driver.findByAccessibility("登录"))) << driver.lastError();
  driver.advance(0.5);
  ASSERT_EQ(LoginView::shareInstance().superview(), mine->view());
  // The Korvo登录 tab brings up the form whose name and password fields are found by the maker tags.
  tap("Korvo登录");
  driver.advance(0.5);
  type(driver.findByTag(kMakerNameFieldTag), sample::kMakerAccount);
  type(driver.findByTag(kMakerPasswordFieldTag), sample::kMakerPassword);
  Heard noneLogin(kNoneLoginNotification);
  tap("确认");
  ASSERT_TRUE(waitFor([&] { return noneLogin.count == 1; }));
  driver.advance(0.5);
  // After this sign-in the header shows the maker account name.
  EXPECT_TRUE(loggedInLookShowing(sample::kMakerAccount));
}

// The account store refuses every write: logout still signs out, on the tab,
// after coming back to it and at the next start.
TEST_F(MineRoadTest, ALogoutTheStoreRefusesStillSignsOutForGood) {
  // A phone sign-in is written and flushed first, so the store holds a signed-in record before
  // refuseAccountWrites is set up.
  const AccountManager::Record signedIn{{"userName", sample::kPhone}, {"pin", sample::kAccountPin},
                                        {"tel", sample::kPhone},      {"login", "1"},
                                        {"qzPin", ""},                {"isQzLogin", "0"}};
  AccountManager::shareInstance().writeTable(signedIn);
  AccountManager::shareInstance().flush();
  refuseAccountWrites(signedIn);
  ASSERT_NO_FATAL_FAILURE(openMineTab());
  // The tab reads the stored record, so it opens signed in.
  ASSERT_TRUE(loggedInLookShowing(sample::kPhone));

  Heard exited("exitAccount");
  tap("退出登录");
  // The logout takes hold in memory although its write is refused: the look changes at once.
  EXPECT_EQ(exited.count, 1);
  EXPECT_TRUE(loggedOutLook());
  // The home reloads for the logged-out user; its loading look covers the tab bar meanwhile.
  ASSERT_TRUE(waitFor([] { return !loadingShown(); }));
  ASSERT_TRUE(driver.switchTab(0)) << driver.lastError();
  driver.settle();
  // Leaving for tab 0 and coming back makes the Mine tab read the account again.
  ASSERT_TRUE(driver.switchTab(2)) << driver.lastError();
  driver.settle();
  EXPECT_TRUE(loggedOutLook()) << "the tab reads the account again";
  EXPECT_FALSE(AccountManager::shareInstance().isLogin);

  // Resetting the singletons stands for the next start: AccountManager is rebuilt and must still
  // read logged out, although the store refused the logout's write.
  sys::resetSingletonsForTesting();
  EXPECT_FALSE(AccountManager::shareInstance().isLogin) << "the next start";
}

// Logout clears the account only: the maker ticket, its pin in the keychain
// and the remembered name stay, and the next launch sets the session up
// again while the account stays logged out.
TEST_F(MineRoadTest, LogoutLeavesTheMakerSessionForTheNextLaunch) {
  // The SDK login takes the password as the lowercase hex MD5 of the sample maker password, or
  // empty if hashing yields nothing.
  auto model = std::make_shared<UserModel>();
  model->userName = sample::kMakerAccount;
  model->password = commonUtilityTable.md5LowerHex(Json(sample::kMakerPassword)).value_or("");
  UserManager::sharedUserManager().loginSdkWithModel(model, "");
  // Waiting for both a user pin and no loading look means the SDK login has finished.
  ASSERT_TRUE(waitFor([] { return UserManager::sharedUserManager().getUserPin().has_value() && !loadingShown(); }));
  // Starting from the current record keeps whatever the SDK login wrote, and marks the account
  // signed in under the maker name.
  auto record = AccountManager::shareInstance().userDataDic();
  record["pin"] = sample::kAccountPin;
  record["login"] = "1";
  record["userName"] = sample::kMakerAccount;
  AccountManager::shareInstance().writeTable(record);
  AccountManager::shareInstance().flush();
  // Read before logout, so the comparison after it shows the remembered name untouched.
  const auto remembered = UserManager::sharedUserManager().rememberedUserName();

  ASSERT_NO_FATAL_FAILURE(openMineTab());
  EXPECT_TRUE(loggedInLookShowing(sample::kMakerAccount));
  tap("退出登录");
  EXPECT_TRUE(loggedOutLook());
  // After logout the maker pin is still held both in the keychain and by UserManager.
  EXPECT_EQ(VQLoginKeychainStore::getPIN(), sample::kMakerPin);
  EXPECT_EQ(UserManager::sharedUserManager().getUserPin(), sample::kMakerPin);
  EXPECT_EQ(UserManager::sharedUserManager().rememberedUserName(), remembered);

  // The next launch on the same data.
  sys::resetSingletonsForTesting();
  // After the reset, auto-login from the stored data succeeds and brings the maker pin back, while
  // the account stays signed out.
  EXPECT_TRUE(UserManager::sharedUserManager().checkSdkAutoLogin());
  EXPECT_EQ(UserManager::sharedUserManager().getUserPin(), sample::kMakerPin) << "the session is back";
  EXPECT_FALSE(AccountManager::shareInstance().isLogin);
}

}  // namespace
}  // namespace mirevo::testing
