/*
 * Drives QzLoginView, the shared bind-phone overlay, over a titled BaseViewController at the root
 * of a navigation stack in a key window, against the sample peers. The tests cover how the overlay
 * shows and closes, the cap on the phone field, the code request and the countdown it shares with
 * LoginView, and the bind request and the record it writes. They also cover the checks that stop a
 * bind, refusals by gateway, store and network, and what reaches the log. Binding tests call
 * holdMakerTicket and signedInByPhone before present(), whose block counts its runs and notes how
 * many login successes came first.
 */
#include "Classes/Login/QzLoginView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/LoginView/TimeReduce.h"
#include "Classes/Login/LoginView/TwoTypeLoginView.h"
#include "Classes/Login/UserManager.h"
#include "Classes/Login/UserModel.h"
#include "Common/CommonUtilityTable.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/Classes/Login/LoginTestSupport.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/RestWaits.h"

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;

// The bind-phone overlay opened directly over a screen of a navigation
// stack, as nothing in the application opens it, against the sample world:
// the maker account's ticket held and the account signed in by phone before.
class BindOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::main().setForTesting({320, 568}, 2);
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    sys::UserDefaults::standardUserDefaults().setString("VQLoginFirstRun", "VQLogin1strun");
    peers.useAll();
    // The host has a title and its own stack, so the overlay can be checked against a visible
    // navigation bar.
    host = std::make_shared<BaseViewController>();
    host->setTitle("首页");
    stack = ui::NavigationController::withRootViewController(host);
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    driver.settle();
  }
  void TearDown() override { sys::DispatchQueue::global().drain(); }

  // Static, like signedInByPhone, so the capture-free case lambdas of
  // ChecksBeforeBindingSendNothing can call it; once the wait ends, the SDK login has left a maker
  // pin held.
  static void holdMakerTicket() {
    auto model = std::make_shared<UserModel>();
    model->userName = sample::kMakerAccount;
    model->password = commonUtilityTable.md5LowerHex(Json(sample::kMakerPassword)).value_or("");
    UserManager::sharedUserManager().loginSdkWithModel(model, "");
    ASSERT_TRUE(waitFor([] { return UserManager::sharedUserManager().getUserPin().has_value() && !loadingShown(); }));
  }
  // Stores and flushes a record signed in by phone with isQzLogin 0, on top of whatever the record
  // held.
  static void signedInByPhone() {
    auto record = AccountManager::shareInstance().userDataDic();
    record["pin"] = sample::kAccountPin;
    record["login"] = "1";
    record["userName"] = sample::kPhone;
    record["isQzLogin"] = "0";
    AccountManager::shareInstance().writeTable(record);
    AccountManager::shareInstance().flush();
  }
  // The overlay is one shared instance, so its field text outlives a closing and shows again on
  // the next present().
  QzLoginView& overlay() { return QzLoginView::shareInstance(); }
  void present() {
    // The block counts its runs and snapshots how many login-success notifications had been heard
    // by then, so a test can tell which came first.
    overlay().addSelfToVC(host, [this] {
      ++blockRuns;
      heardBeforeBlock = signedIn.count;
    });
    driver.advance(0.5);
  }
  bool shown() { return overlay().superview() != nullptr; }
  std::shared_ptr<ui::Button> getCodeButton() { return overlay().back->phoneLoginView->getCodeBtn; }
  void type(int tag, const std::string& text) {
    ASSERT_TRUE(driver.type(overlay().field(tag), text)) << driver.lastError();
  }
  void tap(const std::string& text) { ASSERT_TRUE(driver.tapText(text)) << driver.lastError() << "\n" << driver.dump(); }
  bool waitForMessage(const std::string& message) {
    return waitFor([&] { return driver.findByText(message) != nullptr; });
  }
  // Three seconds on the virtual clock between checks, so a message already on screen is not taken
  // for the next one awaited.
  void clearMessage() { driver.advance(3); }
  size_t sent(const std::string& operation) const { return peers.productGateway.calls(operation).size(); }
  void askForCode(const std::string& phone) {
    type(kBindPhoneFieldTag, phone);
    tap("获取验证码");
    ASSERT_TRUE(waitFor([&] { return driver.findByText("60秒") != nullptr; }));
  }
  void confirm(const std::string& code) {
    type(kBindCodeFieldTag, code);
    tap("确认");
  }

  SamplePeers peers;
  std::shared_ptr<BaseViewController> host;
  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<ui::Window> window;
  ui::Driver driver;
  // Built with the fixture, so it counts every login success in the test from the start.
  Heard signedIn{kLoginSuccessNotification};
  int blockRuns = 0;
  // Stays -1 until the block runs.
  int heardBeforeBlock = -1;
};

TEST_F(BindOverlayTest, ComesInOverTheScreenKeepingItsBarAndATapBesideClosesIt) {
  present();
  ASSERT_EQ(overlay().superview(), host->view());
  EXPECT_FALSE(stack->isNavigationBarHidden());
  EXPECT_TRUE(driver.findByText("绑定手机号"));
  // The box is placed by a fraction of the screen height: 568 × 149 / 568 = 149 on this screen, at
  // x 25, 270 wide and 210 high. A tap at (160, 100) lies above it, closes the overlay and does
  // not run the block.
  EXPECT_EQ(overlay().back->frame(), (ui::Rect{25, 568.0 * 149 / 568, 270, 210}));
  EXPECT_EQ(getCodeButton()->currentTitle(), "获取验证码");
  type(kBindPhoneFieldTag, "139");
  ASSERT_TRUE(driver.tapAt({160, 100})) << driver.lastError();
  driver.advance(0.5);
  EXPECT_FALSE(shown());
  EXPECT_EQ(blockRuns, 0);

  present();
  EXPECT_EQ(overlay().field(kBindPhoneFieldTag)->text(), "139") << "the text stays for the next showing";
  // The cancel button closes the overlay as well.
  ASSERT_TRUE(driver.tap(driver.findByAccessibility("cancelBtn"))) << driver.lastError();
  driver.advance(0.5);
  EXPECT_FALSE(shown());
}

TEST_F(BindOverlayTest, ATwelfthDigitIsTakenBackWithAnAlert) {
  present();
  type(kBindPhoneFieldTag, "139123456789");
  // Typing a twelfth digit leaves the first eleven in the field and raises an alert.
  EXPECT_EQ(overlay().field(kBindPhoneFieldTag)->text(), "13912345678");
  ASSERT_TRUE(driver.alert());
  EXPECT_EQ(driver.alert()->title, "警告");
  EXPECT_EQ(driver.alert()->message, "手机号超过11位");
}

TEST_F(BindOverlayTest, ACodeIsAskedForByGetWithoutTokenAndStartsTheSharedCountdown) {
  present();
  tap("获取验证码");
  // Neither an empty field nor the ten-digit 2391234567 sends anything; each only shows its
  // message, cleared before the next.
  EXPECT_TRUE(waitForMessage("没有填手机号"));
  clearMessage();
  type(kBindPhoneFieldTag, "2391234567");
  tap("获取验证码");
  EXPECT_TRUE(waitForMessage("手机号错误"));
  clearMessage();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(sent("login/getMobileSign"), 0u);

  // The field is emptied first, so askForCode types the sample number into an empty field.
  overlay().field(kBindPhoneFieldTag)->setText("");
  askForCode(sample::kPhone);
  const auto calls = peers.productGateway.calls("login/getMobileSign");
  ASSERT_EQ(calls.size(), 1u);
  // The request goes out as GET with no token field and the number in its body. Right after it,
  // the shared countdown's last time reads 0, lastCodeDate holds a nonzero time and the button is
  // disabled.
  EXPECT_EQ(calls[0].raw.method, "GET");
  EXPECT_FALSE(calls[0].field("token"));
  EXPECT_EQ(calls[0].body->dump(), R"({"mobile":"13912345678"})");
  EXPECT_EQ(TimeReduce::getLastTime(), 0);
  EXPECT_TRUE(sys::UserDefaults::standardUserDefaults().doubleForKey("lastCodeDate"));
  EXPECT_FALSE(getCodeButton()->isEnabled());
}

TEST_F(BindOverlayTest, ARefusedCodeRequestSaysSoAndLeavesTheButton) {
  // The gateway refuses the request with 太频繁. The overlay shows its own failure message, keeps the
  // button enabled and stores no lastCodeDate.
  peers.productGateway.answer("login/getMobileSign", nullptr, "1", "太频繁");
  present();
  type(kBindPhoneFieldTag, sample::kPhone);
  tap("获取验证码");
  EXPECT_TRUE(waitForMessage("获取验证码失败"));
  EXPECT_TRUE(getCodeButton()->isEnabled());
  EXPECT_FALSE(sys::UserDefaults::standardUserDefaults().doubleForKey("lastCodeDate"));
}

TEST_F(BindOverlayTest, ReopenedTwentySecondsAfterALoginOverlayCodeItWaitsForty) {
  // The code is asked for through the login overlay, which is then sent out. Twenty seconds later
  // the bind overlay takes up the same countdown: 60 − 20 = 40 seconds are left, shown in the
  // button title at once and in the label after the queue drains.
  LoginView::shareInstance().addSelfToVC(host, {}, {}, {});
  driver.advance(0.5);
  ASSERT_TRUE(driver.type(driver.findByTag(kPhoneFieldTag), sample::kPhone));
  tap("获取验证码");
  ASSERT_TRUE(waitFor([&] { return driver.findByText("60秒") != nullptr; }));
  LoginView::shareInstance().goOut();
  driver.advance(20);

  overlay().addSelfToVC(host, {});
  EXPECT_EQ(getCodeButton()->currentTitle(), "40s后重新申请");
  driver.advance(0.5);
  sys::DispatchQueue::global().drain();
  driver.settle();
  EXPECT_EQ(overlay().back->phoneLoginView->timeLab->text(), "40秒");
  EXPECT_FALSE(getCodeButton()->isEnabled());
}

TEST_F(BindOverlayTest, ABindingWritesTheNumberAndAnnouncesTheLogin) {
  ASSERT_NO_FATAL_FAILURE(holdMakerTicket());
  signedInByPhone();
  present();
  askForCode(sample::kPhone);
  confirm(sample::kSmsCode);
  // Waiting on the block's run covers the whole bind; a heardBeforeBlock of 1 shows the
  // notification was posted before the block.
  ASSERT_TRUE(waitFor([&] { return blockRuns == 1; }));
  EXPECT_EQ(heardBeforeBlock, 1) << "LoginSuccess comes before the block";
  EXPECT_TRUE(driver.findByText("登录成功"));
  driver.advance(0.5);
  EXPECT_FALSE(shown());

  // One bind, sent as GET with no problems flagged, with its fields in rule order and the account
  // pin in its mrvPin field.
  const auto binds = peers.productGateway.calls("login/bindMobilePin");
  ASSERT_EQ(binds.size(), 1u);
  EXPECT_EQ(binds[0].raw.method, "GET");
  EXPECT_TRUE(binds[0].problems.empty());
  EXPECT_EQ(binds[0].body->dump(), R"({"mobile":"13912345678","qzPin":"korvo_xiaoming","signKey":"246810"})");
  EXPECT_EQ(binds[0].field("mrvPin"), sample::kAccountPin);

  // The account is signed in with the maker mark set; the record takes the number as userName and
  // tel, keeps the account pin and still holds isQzLogin 0.
  auto& account = AccountManager::shareInstance();
  EXPECT_TRUE(account.isLogin);
  EXPECT_TRUE(account.isQZLogin);
  const auto record = account.userDataDic();
  EXPECT_EQ(record.at("userName"), sample::kPhone);
  EXPECT_EQ(record.at("tel"), sample::kPhone);
  EXPECT_EQ(record.at("pin"), sample::kAccountPin);
  EXPECT_EQ(record.at("isQzLogin"), "0");

  // The maker-account mark lives for this run only.
  sys::resetSingletonsForTesting();
  // After the singleton reset the sign-in stands from the stored record, while the maker mark is
  // gone.
  EXPECT_TRUE(AccountManager::shareInstance().isLogin);
  EXPECT_FALSE(AccountManager::shareInstance().isQZLogin);
}

TEST_F(BindOverlayTest, TheRecordTakesTheNumberAsSentAndASecondConfirmWaits) {
  ASSERT_NO_FATAL_FAILURE(holdMakerTicket());
  signedInByPhone();
  present();
  askForCode(sample::kPhone);
  // The bind reply is held, so the second confirm, made with another number typed in, comes while
  // the first is still waiting.
  peers.productGateway.answer("login/bindMobilePin", nullptr);
  peers.productGateway.hold("login/bindMobilePin");
  confirm(sample::kSmsCode);
  ASSERT_TRUE(waitFor([&] { return peers.productGateway.waitingReplies("login/bindMobilePin") == 1; }));
  overlay().field(kBindPhoneFieldTag)->setText("13800000000");
  tap("确认");
  peers.productGateway.release("login/bindMobilePin");
  ASSERT_TRUE(waitFor([&] { return blockRuns == 1; }));
  ASSERT_TRUE(driver.waitForRest());
  // Only one bind goes out, and the record takes the number that was sent, not the one typed while
  // waiting.
  EXPECT_EQ(sent("login/bindMobilePin"), 1u);
  EXPECT_EQ(AccountManager::shareInstance().tel(), sample::kPhone);
}

// Each case prepares what it needs on top of the cases before it.
TEST_F(BindOverlayTest, ChecksBeforeBindingSendNothing) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* phone;
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"code missing", [] {}, sample::kPhone, "", "没有填完整"},
      {"ten digits", [] {}, "1391234567", "1234", "您的手机号不合规范"},
      {"short code", [] {}, sample::kPhone, "1234", "您的验证码长度不对"},
      {"no ticket", [] { signedInByPhone(); }, sample::kPhone, sample::kSmsCode, "登录失败"},
      {"a logged-out record",
       [] {
         holdMakerTicket();
         AccountManager::shareInstance().exitAccount();
       },
       sample::kPhone, sample::kSmsCode, "登录失败"},
  };
  // The overlay is shown once, and every case sets its fields directly and taps confirm. The first
  // three cases fail on the fields alone. The no-ticket case has a phone record but no SDK login,
  // and the last case holds a ticket but signs the account out.
  present();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Wrapped so that a failed ASSERT inside holdMakerTicket stops the loop.
    ASSERT_NO_FATAL_FAILURE(c.prepare());
    overlay().field(kBindPhoneFieldTag)->setText(c.phone);
    overlay().field(kBindCodeFieldTag)->setText(c.code);
    tap("确认");
    EXPECT_TRUE(waitForMessage(c.message));
    clearMessage();
  }
  // After all five cases no bind has been sent and the block never ran.
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(sent("login/bindMobilePin"), 0u);
  EXPECT_EQ(blockRuns, 0);
}

TEST_F(BindOverlayTest, ARefusedBindingShowsItsMessageAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(holdMakerTicket());
  signedInByPhone();
  present();
  askForCode(sample::kPhone);
  confirm("111111");
  // The code 111111 is refused by the sample gateway with its own message. The overlay stays, and
  // the account gets neither the maker mark nor a number.
  EXPECT_TRUE(waitForMessage("验证码错误"));
  EXPECT_TRUE(shown());
  EXPECT_FALSE(AccountManager::shareInstance().isQZLogin);
  EXPECT_EQ(AccountManager::shareInstance().tel(), "");
}

// A binding stands only once the account's record is stored.
TEST_F(BindOverlayTest, ABindingTheStoreRefusesSaysItFailedAndLeavesTheAccount) {
  ASSERT_NO_FATAL_FAILURE(holdMakerTicket());
  signedInByPhone();
  present();
  askForCode(sample::kPhone);
  // Writes are refused only after the code request, starting from the record as it stands, so the
  // confirm is what meets the refusal.
  refuseAccountWrites(AccountManager::shareInstance().userDataDic());
  confirm(sample::kSmsCode);
  EXPECT_TRUE(waitForMessage("登录失败"));
  EXPECT_EQ(signedIn.count, 0);
  EXPECT_EQ(blockRuns, 0);
  EXPECT_TRUE(shown());
  auto& account = AccountManager::shareInstance();
  EXPECT_TRUE(account.isLogin);
  EXPECT_FALSE(account.isQZLogin);
  EXPECT_EQ(account.tel(), "");
  // A fresh AccountManager, reading the store as at the next start, still has no number.
  EXPECT_EQ(AccountManager().tel(), "") << "the next start";
  EXPECT_EQ(driver.findByText("登录成功"), nullptr);
}

TEST_F(BindOverlayTest, WithTheProbeHostUnreachableNothingIsSent) {
  ASSERT_NO_FATAL_FAILURE(holdMakerTicket());
  signedInByPhone();
  present();
  // Reachability goes off after the overlay is shown, so both the code request and the confirm
  // stop with the network message.
  sys::NetworkConditions::shared().set(sys::NetworkStatus::NotReachable);
  type(kBindPhoneFieldTag, sample::kPhone);
  tap("获取验证码");
  EXPECT_TRUE(waitForMessage("网络故障，请稍后再试"));
  clearMessage();
  confirm(sample::kSmsCode);
  EXPECT_TRUE(waitForMessage("网络故障，请稍后再试"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(sent("login/getMobileSign"), 0u);
  EXPECT_EQ(sent("login/bindMobilePin"), 0u);
}

TEST_F(BindOverlayTest, NoLogLineShowsTheNumberTheCodeOrThePin) {
  // The recorder is made before anything else, so lines from the SDK login onward are caught.
  LogRecorder log;
  ASSERT_NO_FATAL_FAILURE(holdMakerTicket());
  signedInByPhone();
  present();
  tap("确认");
  EXPECT_TRUE(waitForMessage("没有填完整"));
  clearMessage();
  askForCode(sample::kPhone);
  confirm(sample::kSmsCode);
  ASSERT_TRUE(waitFor([&] { return blockRuns == 1; }));
  // The log must not be empty, or the check below would pass on nothing; secretsInLog is expected
  // to find none of the number, the code or the maker pin.
  EXPECT_FALSE(log.lines().empty());
  EXPECT_EQ(secretsInLog(log.lines(), {sample::kPhone, sample::kSmsCode, sample::kMakerPin}),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace mirevo::testing
