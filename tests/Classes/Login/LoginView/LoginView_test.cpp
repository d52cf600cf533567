/*
 * Drives the LoginView overlay end to end against the sample peers. A host screen sits in its own
 * navigation stack and window. present() shows the shared overlay with callbacks that record
 * "tel", "qz" or "both", and a ui::Driver types, taps and moves the virtual clock. Requests are
 * checked through the product gateway's call log and the login server's messages, and replies are
 * scripted per operation with answerRaw, on, hold and release. StoredSignInTest runs both sign-in
 * flows through the same checks on how the account record is written.
 */
#include "Classes/Login/LoginView/LoginView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "Classes/App/WebViewController.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/LoginView/TimeReduce.h"
#include "Classes/Login/ShopDataFloorLoader.h"
#include "Classes/Login/UserManager.h"
#include "Classes/Login/UserModel.h"
#include "Common/CommonUtilityTable.h"
#include "Common/XHTMLOutline.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "Common/NetworkCommon/BrisaRequestSetupModel.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/UserDefaults.h"
#include "platform/sys/DeviceInfo.h"
#include "platform/ui/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/Classes/Login/LoginTestSupport.h"
#include "tests/gateway/sample/LoginService.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/support/RestWaits.h"

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;

// A host that is also a ShopDataFloorLoader, with a floor load that does nothing. Over such a
// screen the close button leaves the navigation bar hidden, as the test below expects.
class HomeLikeScreen : public BaseViewController, public ShopDataFloorLoader {
 public:
  void loadShopDataWithFloorTwo() override {}
};

// The overlay over a screen of a navigation stack, against the sample
// world's gateway and login server.
class LoginViewTest : public ::testing::Test {
 protected:
  // The 320×568 screen at scale 2 is what the panel frame check relies on. The VQLoginFirstRun
  // default is written before the first showing.
  void SetUp() override {
    ui::Screen::main().setForTesting({320, 568}, 2);
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    sys::UserDefaults::standardUserDefaults().setString("VQLoginFirstRun", "VQLogin1strun");
    peers.useAll();
    showHost(std::make_shared<BaseViewController>());
  }
  void TearDown() override { sys::DispatchQueue::global().drain(); }

  // Each call builds a new navigation stack and key window around the given screen, replacing
  // those of any earlier host.
  void showHost(std::shared_ptr<BaseViewController> screen) {
    host = std::move(screen);
    host->setTitle("需要登录");
    stack = ui::NavigationController::withRootViewController(host);
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    driver.settle();
  }
  LoginView& overlay() { return LoginView::shareInstance(); }
  // Half a second on the virtual clock lets the overlay's entrance finish before the test looks at
  // it.
  void present() {
    overlay().addSelfToVC(
        host, [this] { calls.push_back("tel"); }, [this] { calls.push_back("qz"); },
        [this] { calls.push_back("both"); });
    driver.advance(0.5);
  }
  bool shown() { return overlay().superview() != nullptr; }
  // Fields are found by tag on the back panel, which holds both the phone form and the maker form.
  std::shared_ptr<ui::TextField> field(int tag) { return overlay().back->field(tag); }
  TwoTypeLoginView& phoneForm() { return *overlay().back->phoneLoginView; }
  void type(int tag, const std::string& text) {
    ASSERT_TRUE(driver.type(field(tag), text)) << driver.lastError();
  }
  void tap(const std::string& text) { ASSERT_TRUE(driver.tapText(text)) << driver.lastError() << "\n" << driver.dump(); }
  bool waitForMessage(const std::string& message) {
    return waitFor([&] { return driver.findByText(message) != nullptr; });
  }
  // Lets a sent request arrive and its answer come back.
  // Lets the message of the moment fade, so the next one can be seen.
  void clearMessage() { driver.advance(3); }
  // Counts product-gateway calls only; login-server messages are counted through peers.login.
  size_t sent(const std::string& operation) const { return peers.productGateway.calls(operation).size(); }
  void signInByPhone(const std::string& phone, const std::string& code) {
    type(kPhoneFieldTag, phone);
    type(kCodeFieldTag, code);
    tap("确认");
  }
  void flipToMakerForm() {
    tap("Korvo登录");
    driver.advance(0.5);
  }
  void signInAsMaker(const std::string& name, const std::string& password) {
    type(kMakerNameFieldTag, name);
    type(kMakerPasswordFieldTag, password);
    tap("确认");
  }

  SamplePeers peers;
  std::shared_ptr<BaseViewController> host;
  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<ui::Window> window;
  ui::Driver driver;
  std::vector<std::string> calls;
};

// ---------------------------------------------------------------- showing and closing

TEST_F(LoginViewTest, ItComesInOverTheScreenWithoutItsBarAndATapBesideClosesIt) {
  // The bar is visible before the overlay comes in, so hiding it is the overlay's doing.
  ASSERT_FALSE(stack->isNavigationBarHidden());
  Heard signedIn(kLoginSuccessNotification);
  present();
  EXPECT_TRUE(stack->isNavigationBarHidden());
  ASSERT_TRUE(shown());
  EXPECT_EQ(overlay().superview(), host->view());
  EXPECT_TRUE(field(kPhoneFieldTag)->isFirstResponder()) << "the keyboard comes up for the number";
  // Raised above the keyboard once the number is being edited.
  EXPECT_EQ(overlay().back->frame(), (ui::Rect{25, 568 - 255 - 210, 270, 210}));
  EXPECT_TRUE(driver.findByText("登录"));
  EXPECT_FALSE(driver.findByText("手机登录")) << "the maker form is not in place";

  // (160, 40) is above the panel's top at y = 103. The tap closes the overlay with no callback and
  // no notification.
  ASSERT_TRUE(driver.tapAt({160, 40})) << driver.lastError();
  driver.advance(0.5);
  EXPECT_FALSE(shown());
  EXPECT_FALSE(stack->isNavigationBarHidden());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(signedIn.count, 0);
}

// The close button, found by its accessibility name, is used instead of a tap beside the panel.
TEST_F(LoginViewTest, OverTheHomeScreenTheBarStaysHiddenAfterTheCloseButton) {
  showHost(std::make_shared<HomeLikeScreen>());
  present();
  ASSERT_TRUE(driver.tap(driver.findByAccessibility("cancelBtn"))) << driver.lastError();
  driver.advance(0.5);
  EXPECT_FALSE(shown());
  EXPECT_TRUE(stack->isNavigationBarHidden());
  EXPECT_TRUE(calls.empty());
}

// displayingPrimary is false on the maker side, where the phone-only controls and the agreement
// buttons are gone. A cancel followed by a new showing brings back the phone side.
TEST_F(LoginViewTest, TheMakerFormIsOneFlipAwayAndTheNextShowingStartsOnThePhoneForm) {
  present();
  flipToMakerForm();
  EXPECT_FALSE(overlay().back->displayingPrimary);
  EXPECT_TRUE(driver.findByText("Korvo账号"));
  EXPECT_TRUE(driver.findByText("手机登录"));
  for (const char* phoneOnly : {"获取验证码", "同意"}) EXPECT_FALSE(driver.findByText(phoneOnly)) << phoneOnly;
  EXPECT_FALSE(driver.findByAccessibility("agreeRegBtn"));
  EXPECT_FALSE(driver.findByAccessibility("checkRegBtn"));

  ASSERT_TRUE(driver.tap(driver.findByAccessibility("cancelBtn")));
  driver.advance(0.5);
  present();
  EXPECT_TRUE(overlay().back->displayingPrimary);
  EXPECT_TRUE(driver.findByText("输入手机号"));
  EXPECT_FALSE(driver.findByText("Korvo账号"));
}

// Removing the panel's animations 0.2 s into the flip stops it from finishing, and
// displayingPrimary stays true. The next tap flips all the way and toggles the flag, whichever
// button started it.
TEST_F(LoginViewTest, AFlipThatDoesNotFinishLeavesTheSideAsItWas) {
  present();
  tap("Korvo登录");
  driver.advance(0.2);
  overlay().back->layer().removeAllAnimations();
  driver.advance(0.5);
  EXPECT_TRUE(overlay().back->displayingPrimary);
  tap("手机登录");
  driver.advance(0.5);
  EXPECT_FALSE(overlay().back->displayingPrimary) << "a finished flip changes the side";
}

// ---------------------------------------------------------------- the forms

TEST_F(LoginViewTest, TheNumberAndCodeFieldsTakeBackTheCharacterOverTheirLimit) {
  // The code field drops its over-limit character without a word: 11 digits become 10. The phone
  // field keeps 11 digits, raises a warning alert with one button and gives up focus.
  present();
  type(kCodeFieldTag, "12345678901");
  EXPECT_EQ(field(kCodeFieldTag)->text(), "1234567890");
  EXPECT_FALSE(driver.alert());

  type(kPhoneFieldTag, "139123456789");
  EXPECT_EQ(field(kPhoneFieldTag)->text(), "13912345678");
  const auto alert = driver.alert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "警告");
  EXPECT_EQ(alert->message, "手机号超过11位");
  EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
  EXPECT_FALSE(field(kPhoneFieldTag)->isFirstResponder());
  ASSERT_TRUE(driver.tapAlertButton("确定"));

  // A paste far over the limit loses one character only.
  field(kCodeFieldTag)->setText("");
  ASSERT_TRUE(field(kCodeFieldTag)->becomeFirstResponder());
  // insertText goes around the driver's typing, so one insertion of 15 characters leaves 14. The
  // limit check takes back only one character per insertion.
  field(kCodeFieldTag)->insertText("123456789012345");
  EXPECT_EQ(field(kCodeFieldTag)->text(), "12345678901234");
}

// Return on the name field moves focus to the password. Return on the password submits the form,
// which the empty-password message confirms.
TEST_F(LoginViewTest, ReturnMovesToThePasswordAndThenSubmitsTheMakerForm) {
  present();
  flipToMakerForm();
  type(kMakerNameFieldTag, "xiaoming");
  ASSERT_TRUE(driver.pressReturn());
  EXPECT_TRUE(field(kMakerPasswordFieldTag)->isFirstResponder());
  ASSERT_TRUE(driver.pressReturn());
  EXPECT_FALSE(field(kMakerPasswordFieldTag)->isFirstResponder());
  EXPECT_TRUE(waitForMessage("请输入密码!")) << "the empty password was submitted";
}

// The box starts ticked, so the first tap unticks it and turns confirm dark gray. A sign-in
// attempt then shows the agreement message before the empty-field checks, and no login/login
// request is sent. Ticking again turns confirm red. A box left unticked at goOut is ticked again
// at the next showing.
TEST_F(LoginViewTest, TheAgreementBoxColoursConfirmAndMustBeTickedToSignIn) {
  present();
  const auto red = ui::Color::rgb255(236, 105, 99);
  ASSERT_TRUE(driver.tap(driver.findByAccessibility("agreeRegBtn")));
  EXPECT_FALSE(phoneForm().agreeRegBtn->isSelected());
  EXPECT_EQ(phoneForm().confirmBtn->backgroundColor(), ui::Color::darkGrayColor());
  tap("确认");
  EXPECT_TRUE(waitForMessage("请同意用户协议")) << "before the empty fields";
  EXPECT_EQ(sent("login/login"), 0u);
  clearMessage();

  ASSERT_TRUE(driver.tap(driver.findByAccessibility("agreeRegBtn")));
  EXPECT_EQ(phoneForm().confirmBtn->backgroundColor(), red);
  ASSERT_TRUE(driver.tap(driver.findByAccessibility("agreeRegBtn")));
  overlay().goOut();
  driver.advance(0.5);
  present();
  EXPECT_TRUE(phoneForm().agreeRegBtn->isSelected()) << "ticked again at every showing";
  EXPECT_EQ(phoneForm().confirmBtn->backgroundColor(), red);
}

// ---------------------------------------------------------------- SMS code

TEST_F(LoginViewTest, ACodeRequestSendsTheTokenBesideTheBodyAndStartsTheCountdown) {
  // The token from gw/getSMSToken travels as a top-level field next to a body that holds only the
  // mobile number, and the gateway finds nothing wrong with the call. The button then shows its
  // counting title and stays disabled.
  present();
  type(kPhoneFieldTag, sample::kPhone);
  tap("获取验证码");
  ASSERT_TRUE(waitFor([&] { return driver.findByText("60秒") != nullptr; }));
  EXPECT_FALSE(phoneForm().getCodeBtn->isEnabled());
  EXPECT_EQ(phoneForm().getCodeBtn->currentTitle(), "后重发");
  const auto sign = peers.productGateway.calls("login/getMobileSign");
  ASSERT_EQ(sign.size(), 1u);
  EXPECT_EQ(sign[0].field("token"), "smstoken-1");
  EXPECT_EQ(sign[0].body, (Json{{"mobile", sample::kPhone}}));
  EXPECT_TRUE(sign[0].problems.empty());
  EXPECT_EQ(TimeReduce::getLastTime(), 0);
}

// With no network, the message appears and nothing is sent. A ten-digit number is refused locally.
// After waitForRest the gateway has received no call at all, neither the token request nor the
// code request.
TEST_F(LoginViewTest, ACodeIsNotAskedForWithoutNetworkOrANumber) {
  present();
  type(kPhoneFieldTag, sample::kPhone);
  sys::NetworkConditions::shared().set(sys::NetworkStatus::NotReachable);
  tap("获取验证码");
  EXPECT_TRUE(waitForMessage("网络故障，请稍后再试"));
  sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
  clearMessage();
  field(kPhoneFieldTag)->setText("1391234567");
  tap("获取验证码");
  EXPECT_TRUE(waitForMessage("手机号错误"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(peers.productGateway.calls().empty());
}

// Each case builds and puts in use its own SamplePeers and scripts one step of the code request to
// fail. A body that is not JSON, or a list, gives the network message; a refused envelope gives
// the code failure message. In every case the button stays enabled, no countdown starts and
// lastCodeDate is not stored.
TEST_F(LoginViewTest, FailedCodeRequestsSayWhyAndLeaveTheButton) {
  struct Case {
    const char* name;
    const char* operation;
    Reply reply;
    const char* shown;
  };
  const Case cases[] = {
      {"token: no JSON", "gw/getSMSToken", Reply::text("<html>"), "您的网络故障！"},
      {"token: refused", "gw/getSMSToken", ProductGatewayServer::envelope("1", "", nullptr), "获取验证码失败"},
      {"token: a list", "gw/getSMSToken", Reply::json("[]"), "您的网络故障！"},
      {"sign: no JSON", "login/getMobileSign", Reply::text(""), "您的网络故障！"},
      {"sign: refused", "login/getMobileSign", ProductGatewayServer::envelope("1", "频繁", nullptr),
       "获取验证码失败"},
  };
  present();
  type(kPhoneFieldTag, sample::kPhone);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SamplePeers fresh;
    fresh.useAll();
    fresh.productGateway.answerRaw(c.operation, c.reply);
    tap("获取验证码");
    EXPECT_TRUE(waitForMessage(c.shown));
    EXPECT_TRUE(phoneForm().getCodeBtn->isEnabled());
    EXPECT_EQ(TimeReduce::getLastTime(), 0);
    EXPECT_FALSE(sys::UserDefaults::standardUserDefaults().doubleForKey("lastCodeDate"));
    clearMessage();
  }
}

// A token reply with code "0" and no result does not stop the flow: the code request still goes
// out, with an empty token field.
TEST_F(LoginViewTest, ATokenReplyWithoutResultStillAsksForTheCodeWithAnEmptyToken) {
  peers.productGateway.on("gw/getSMSToken", [](const GatewayCall&) {
    return Reply::json(R"({"code": "0", "msg": ""})");
  });
  present();
  type(kPhoneFieldTag, sample::kPhone);
  tap("获取验证码");
  ASSERT_TRUE(waitFor([&] { return sent("login/getMobileSign") == 1; }));
  EXPECT_EQ(peers.productGateway.calls("login/getMobileSign")[0].field("token"), "");
}

// lastCodeDate is stored in wall-clock seconds. A showing within a minute resumes with 60 − ago
// seconds left: 20 s ago shows 40, and 59.5 s ago shows 1 in the title and "01秒" on the label. At
// 61 s the wait is over. A date only 0.5 s old also leaves the button in its normal, enabled
// state.
TEST_F(LoginViewTest, AShowingWithinAMinuteOfACodeGoesOnCountingDown) {
  struct Case {
    double ago;
    const char* title;  // at once
    const char* label;  // after the first tick; none: not counting
    bool enabled;
  };
  const Case cases[] = {{20, "40s后重新申请", "40秒", false},
                        {59.5, "1s后重新申请", "01秒", false},
                        {61, "获取验证码", nullptr, true},
                        {0.5, "获取验证码", nullptr, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ago);
    const double now =
        std::chrono::duration<double>(sys::RunLoop::main().wallNow().time_since_epoch()).count();
    sys::UserDefaults::standardUserDefaults().setDouble("lastCodeDate", now - c.ago);
    // Null callbacks are enough here, since only the countdown is looked at.
    overlay().addSelfToVC(host, nullptr, nullptr, nullptr);
    EXPECT_EQ(phoneForm().getCodeBtn->currentTitle(), c.title);
    sys::DispatchQueue::global().drain();
    driver.advance(0.5);
    if (c.label) {
      EXPECT_EQ(phoneForm().timeLab->text(), c.label);
      EXPECT_EQ(phoneForm().getCodeBtn->currentTitle(), "后重发");
    }
    EXPECT_EQ(phoneForm().getCodeBtn->isEnabled(), c.enabled);
    overlay().goOut();
    // Sixty-one seconds outlast any countdown started in this round, so no countdown carries into
    // the next one.
    driver.advance(61);
    sys::DispatchQueue::global().drain();
    driver.settle();
  }
}

// ---------------------------------------------------------------- phone sign-in

TEST_F(LoginViewTest, ARefusedOrBrokenPhoneSignInWritesNothingAndTheOverlayStays) {
  // Every refusal or broken reply from login/login shows its message and writes no part of the
  // record. The overlay stays, and so does the typed number. Results that are missing, null,
  // empty, an object or a list all count as a failed sign-in.
  struct Case {
    const char* name;
    Reply reply;
    const char* shown;
  };
  // Builds an accepted envelope with the given tail added before the closing brace. For example,
  // the tail ', "result": null' gives {"code": "0", "msg": "", "result": null}.
  const auto withResult = [](const char* result) {
    return Reply::json(std::string(R"({"code": "0", "msg": "")") + result + "}");
  };
  const Case cases[] = {
      {"wrong code", ProductGatewayServer::envelope("1", "验证码错误", nullptr), "验证码输入有误"},
      {"no JSON", Reply::text("oops"), "您的网络故障！"},
      {"server failure", Reply::text("", 500), "您的网络故障！"},
      {"no result", withResult(""), "登录失败"},
      {"null result", withResult(R"(, "result": null)"), "登录失败"},
      {"empty result", withResult(R"(, "result": "")"), "登录失败"},
      {"object result", withResult(R"(, "result": {"pin": "x"})"), "登录失败"},
      {"list result", withResult(R"(, "result": ["x"])"), "登录失败"},
  };
  Heard signedIn(kLoginSuccessNotification);
  present();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    peers.productGateway.answerRaw("login/login", c.reply);
    // Both fields are emptied first because type() appends to what is already in a field.
    field(kPhoneFieldTag)->setText("");
    field(kCodeFieldTag)->setText("");
    signInByPhone(sample::kPhone, sample::kSmsCode);
    EXPECT_TRUE(waitForMessage(c.shown));
    EXPECT_FALSE(AccountManager::shareInstance().isLogin);
    EXPECT_EQ(AccountManager::shareInstance().userDataDic().count("userName"), 0u) << "nothing half-written";
    EXPECT_TRUE(shown());
    EXPECT_EQ(field(kPhoneFieldTag)->text(), sample::kPhone) << "the typed text stays";
    clearMessage();
  }
  EXPECT_EQ(signedIn.count, 0);
  EXPECT_TRUE(calls.empty());
}

// The reply is held at the gateway while a second tap and an edit of the number happen. Only one
// login/login goes out. The stored userName and tel are the number as it was sent, not as it was
// edited, and the numeric result 77 is stored as the pin "77".
TEST_F(LoginViewTest, APhoneSignInTakesTheNumberAsSentAndANumericResultAsText) {
  peers.productGateway.answerRaw("login/login", Reply::json(R"({"code": "0", "msg": "", "result": 77})"));
  peers.productGateway.hold("login/login");
  present();
  signInByPhone(sample::kPhone, sample::kSmsCode);
  ASSERT_TRUE(waitFor([&] { return peers.productGateway.waitingReplies("login/login") == 1; }));
  tap("确认");  // a second tap while the sign-in runs sends nothing
  field(kPhoneFieldTag)->setText("13800000000");
  peers.productGateway.release("login/login");
  ASSERT_TRUE(waitFor([&] { return calls.size() == 1; }));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls, std::vector<std::string>{"tel"});
  EXPECT_EQ(sent("login/login"), 1u);
  const auto record = AccountManager::shareInstance().userDataDic();
  EXPECT_EQ(record.at("userName"), sample::kPhone);
  EXPECT_EQ(record.at("tel"), sample::kPhone);
  EXPECT_EQ(record.at("pin"), "77");
  EXPECT_EQ(record.at("isQzLogin"), "0");
  EXPECT_FALSE(AccountManager::shareInstance().isQZLogin);
  EXPECT_EQ(field(kPhoneFieldTag)->text(), "") << "emptied after the sign-in";
  EXPECT_EQ(field(kCodeFieldTag)->text(), "");
}

// The code is requested first so that the sign-in has something to follow. Typing "" leaves the
// number already in the field. The body carries its own platCode, platVersion, signKey, device
// token and device id. The top-level fields are the client's: platCode "IOS", a signKey that
// differs from the body's, and no token.
TEST_F(LoginViewTest, TheSignInBodyHoldsItsOwnFieldsApartFromTheClientFields) {
  present();
  type(kPhoneFieldTag, sample::kPhone);
  tap("获取验证码");
  ASSERT_TRUE(waitFor([&] { return sent("login/getMobileSign") == 1; }));
  signInByPhone("", sample::kSmsCode);
  ASSERT_TRUE(waitFor([&] { return calls.size() == 1; }));
  const auto login = peers.productGateway.calls("login/login").at(0);
  EXPECT_TRUE(login.problems.empty());
  EXPECT_EQ(login.field("platCode"), "IOS");
  const Json& body = *login.body;
  EXPECT_EQ(body.value("platCode", ""), "ios");
  EXPECT_EQ(body.value("platVersion", ""), "1.0");
  EXPECT_EQ(body.value("signKey", ""), sample::kSmsCode);
  EXPECT_EQ(body.value("deviceToken", ""), AccountManager::shareInstance().uuid);
  EXPECT_EQ(body.value("deviceId", ""), sys::DeviceInfo::current().identifierForVendor());
  EXPECT_NE(login.field("signKey"), sample::kSmsCode) << "the top-level signKey is the body's signature";
  EXPECT_FALSE(login.field("token"));

  // The gateway refuses the fields on the wrong side.
  auto client = std::make_shared<BrisaNetWork>();
  std::optional<Json> answer;
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "login/getMobileSign";
  setup->reqeustMethod = "POST";
  setup->params = {{"mobile", sample::kPhone}, {"token", "smstoken-1"}};
  // A failed request stores an empty Json, so the wait below ends either way.
  client->startWithSetup(setup, [&](const sys::Result<Json>& r) { answer = r.ok() ? r.value() : Json(); }, nullptr);
  ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
  // Putting the token inside the body instead of beside it makes the gateway answer code "1".
  EXPECT_EQ(answer->value("code", ""), "1");
}

// ---------------------------------------------------------------- maker account

TEST_F(LoginViewTest, AMakerNameOfSpacesIsRefusedBeforeTheLoginServerHearsOfIt) {
  // A name of spaces trims to empty and is refused before the login server receives any message.
  present();
  flipToMakerForm();
  signInAsMaker("    ", "korvo2014");
  EXPECT_TRUE(waitForMessage("请输入用户名!"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(peers.login.messages(LoginServer::kLoginPath).empty());
}

// A stored record with pin "earlier" has to come through every case unchanged, with no qzPin and
// no sign-in. An explicit refusal empties the maker fields. A body that is not JSON, or a null
// pin, leaves them as typed.
TEST_F(LoginViewTest, ARefusedBindingSaysWhyEmptiesTheMakerFieldsAndLeavesTheAccount) {
  struct Case {
    const char* name;
    Reply reply;
    const char* shown;
    bool emptied;
  };
  const Case cases[] = {
      {"refused with a message", ProductGatewayServer::envelope("1", "绑定失败", nullptr), "绑定失败", true},
      {"refused without one", ProductGatewayServer::envelope("1", "", nullptr), "登录失败", true},
      {"no JSON", Reply::text("<html>"), "您的网络故障！", false},
      {"no pin", Reply::json(R"({"code": "0", "msg": "", "result": null})"), "登录失败", false},
  };
  Heard signedIn(kLoginSuccessNotification);
  AccountManager::shareInstance().writeTable({{"pin", "earlier"}, {"login", ""}});
  // flush makes sure the earlier record is stored before the overlay starts.
  AccountManager::shareInstance().flush();
  present();
  flipToMakerForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    peers.productGateway.answerRaw("login/autoBind", c.reply);
    field(kMakerNameFieldTag)->setText("");
    field(kMakerPasswordFieldTag)->setText("");
    const size_t binds = sent("login/autoBind");
    signInAsMaker(sample::kMakerAccount, sample::kMakerPassword);
    ASSERT_TRUE(waitFor([&] { return sent("login/autoBind") == binds + 1; }));
    EXPECT_TRUE(waitForMessage(c.shown));
    EXPECT_EQ(field(kMakerNameFieldTag)->text(), c.emptied ? "" : sample::kMakerAccount);
    const auto record = AccountManager::shareInstance().userDataDic();
    EXPECT_EQ(record.at("pin"), "earlier");
    EXPECT_EQ(record.count("qzPin"), 0u);
    EXPECT_FALSE(AccountManager::shareInstance().isLogin);
    clearMessage();
  }
  EXPECT_EQ(signedIn.count, 0);
  EXPECT_TRUE(calls.empty());
}

// The name is trimmed to "xiaoming", and an edit made after the tap does not reach the record. The
// binding stores the account pin as pin and the maker pin as qzPin, with tel left empty.
TEST_F(LoginViewTest, ABindingTakesTheMakerNameAsSent) {
  present();
  flipToMakerForm();
  signInAsMaker("  xiaoming  ", sample::kMakerPassword);
  field(kMakerNameFieldTag)->setText("someone else");
  ASSERT_TRUE(waitFor([&] { return calls.size() == 1; }));
  EXPECT_EQ(calls, std::vector<std::string>{"qz"});
  const auto record = AccountManager::shareInstance().userDataDic();
  EXPECT_EQ(record.at("userName"), "xiaoming");
  EXPECT_EQ(record.at("tel"), "");
  EXPECT_EQ(record.at("qzPin"), sample::kMakerPin);
  EXPECT_EQ(record.at("pin"), sample::kAccountPin);
  EXPECT_TRUE(AccountManager::shareInstance().isQZLogin);
  EXPECT_EQ(field(kMakerNameFieldTag)->text(), "");
}

// The maker login is driven straight through UserManager after the overlay has closed. A wrong
// digest is refused, and waiting for requestBlocked to clear makes sure that attempt has ended
// with no autoBind call. The correct lowercase MD5 digest then signs in, binds once and still runs
// the "qz" callback.
TEST_F(LoginViewTest, AMakerLoginThatHoldsWhileTheOverlayIsClosedIsStillBound) {
  present();
  overlay().goOut();
  driver.advance(0.5);
  ASSERT_FALSE(shown());
  Heard signedIn(kLoginSuccessNotification);
  auto typed = std::make_shared<UserModel>();
  typed->userName = sample::kMakerAccount;
  typed->password = "ddca1b10a7837882252d065b88707b41";  // not the sample's: refused
  auto& session = UserManager::sharedUserManager();
  session.loginSdkWithModel(typed, "");
  ASSERT_TRUE(waitFor([&] { return !session.loginService()->requestBlocked(); }));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(sent("login/autoBind"), 0u);

  typed->password = commonUtilityTable.md5LowerHex(Json(sample::kMakerPassword));
  session.loginSdkWithModel(typed, "");
  ASSERT_TRUE(waitFor([&] { return signedIn.count == 1; }));
  EXPECT_EQ(sent("login/autoBind"), 1u);
  EXPECT_EQ(calls, std::vector<std::string>{"qz"});
  EXPECT_TRUE(AccountManager::shareInstance().isQZLogin);
}

// The login server holds its reply, so the sign-in is still running when QZLoginDown is called
// again.
TEST_F(LoginViewTest, ASecondTapOnTheMakerFormWhileItsSignInRunsSendsNothing) {
  LoginScript held;
  held.held = true;
  peers.login.script(38, held);
  present();
  flipToMakerForm();
  signInAsMaker(sample::kMakerAccount, sample::kMakerPassword);
  ASSERT_TRUE(waitFor([&] { return peers.login.heldReplies() == 1; }));
  // The loading dialog covers the form; a submit that still gets through
  // (the return key, say) finds the sign-in under way.
  overlay().QZLoginDown();
  driver.settle();
  // The second submit leaves the running sign-in's loading dialog in place. After the release, one
  // login message and one binding result.
  EXPECT_TRUE(loadingShown()) << "the running sign-in keeps its dialog";
  peers.login.releaseHeld();
  ASSERT_TRUE(waitFor([&] { return calls.size() == 1; }));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(peers.login.messages(LoginServer::kLoginPath).size(), 1u);
  EXPECT_EQ(sent("login/autoBind"), 1u);
}

// ---------------------------------------------------------------- storing the account

// Both ways of signing in, each from the shown overlay to the tap that
// signs in.
class StoredSignInTest : public LoginViewTest {
 protected:
  // signIn points at one of the flows below. typedTag and typed name a field that must keep its
  // text after a failure, and callback is the name that flow's callback records.
  struct Flow {
    const char* name;
    void (StoredSignInTest::*signIn)();
    int typedTag;  // a field the flow fills, and its text
    const char* typed;
    const char* callback;
  };
  // Waits until the code request has started the countdown. The sign-in then types only the code,
  // because the number is already in its field.
  void byPhone() {
    type(kPhoneFieldTag, sample::kPhone);
    tap("获取验证码");
    // The countdown starts once the code is on its way.
    ASSERT_TRUE(waitFor([&] { return !phoneForm().getCodeBtn->isEnabled(); }));
    signInByPhone("", sample::kSmsCode);
  }
  void asMaker() {
    flipToMakerForm();
    signInAsMaker(sample::kMakerAccount, sample::kMakerPassword);
  }
  // Clears every field of both forms, so appended typing starts from nothing in each round.
  void emptyAllFields() {
    for (int tag : {kPhoneFieldTag, kCodeFieldTag, kMakerNameFieldTag, kMakerPasswordFieldTag}) field(tag)->setText("");
  }

  const Flow flows[2] = {
      {"phone", &StoredSignInTest::byPhone, kPhoneFieldTag, sample::kPhone, "tel"},
      {"maker account", &StoredSignInTest::asMaker, kMakerNameFieldTag, sample::kMakerAccount, "qz"},
  };
};

// The screen goes on while the account is stored, and the sign-in is
// announced only once it is.
TEST_F(StoredSignInTest, ASignInIsAnnouncedOnlyOnceItsRecordIsStored) {
  // While HeldAccountWrites keeps the record write from finishing, there is no notification, no
  // callback, no signed-in state and no success message, and the overlay stays. After release all
  // four arrive, with exactly one notification and the flow's own callback.
  for (const auto& flow : flows) {
    SCOPED_TRACE(flow.name);
    calls.clear();
    Heard signedIn(kLoginSuccessNotification);
    HeldAccountWrites held;
    present();
    (this->*flow.signIn)();
    ASSERT_TRUE(waitFor([&] { return held.reached(); }));
    EXPECT_EQ(signedIn.count, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(AccountManager::shareInstance().isLogin);
    EXPECT_EQ(driver.findByText("登录成功"), nullptr);
    EXPECT_TRUE(shown());

    held.release();
    ASSERT_TRUE(waitFor([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<std::string>{flow.callback});
    EXPECT_EQ(signedIn.count, 1);
    EXPECT_TRUE(AccountManager::shareInstance().isLogin);
    EXPECT_TRUE(driver.findByText("登录成功"));
    AccountManager::shareInstance().exitAccount();  // the next flow starts signed out
    clearMessage();
  }
}

// A sign-in stands only once its record is stored: one the store refuses is
// reported as failed, and the user stays signed out, now and at the next start.
TEST_F(StoredSignInTest, ASignInTheStoreRefusesSaysItFailedAndLeavesTheUserSignedOut) {
  // The store is turned into a read-only view showing a signed-out record, so each flow's write
  // fails. Each flow reports failure, keeps the typed text and takes no part of the record. A
  // newly built AccountManager reads the stored state as signed out as well.
  Heard signedIn(kLoginSuccessNotification);
  refuseAccountWrites({{"pin", ""}, {"tel", ""}, {"login", ""}});
  for (const auto& flow : flows) {
    SCOPED_TRACE(flow.name);
    emptyAllFields();
    present();
    (this->*flow.signIn)();
    EXPECT_TRUE(waitForMessage("登录失败"));
    EXPECT_EQ(signedIn.count, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(AccountManager::shareInstance().isLogin);
    EXPECT_EQ(AccountManager::shareInstance().userDataDic().count("userName"), 0u) << "nothing half-taken";
    EXPECT_TRUE(shown());
    EXPECT_EQ(field(flow.typedTag)->text(), flow.typed) << "the typed text stays";
    EXPECT_FALSE(AccountManager().isLogin) << "the next start";
    clearMessage();
    overlay().goOut();
    driver.advance(0.5);
  }
  EXPECT_EQ(driver.findByText("登录成功"), nullptr);
}

// ---------------------------------------------------------------- agreement and the rest

TEST_F(LoginViewTest, TheAgreementOpensOverTheOverlayAndItsBackButtonHidesTheBarAgain) {
  // The outline reader lets the web view report the loaded page's title. It is removed again once
  // the title has been checked.
  ui::WebView::setOutlineReader(readXHTMLOutline);
  present();
  ASSERT_TRUE(driver.tap(driver.findByAccessibility("checkRegBtn")));
  // The agreement page is pushed onto the host's stack over the overlay and shows the navigation
  // bar. Going back pops it and hides the bar again.
  ASSERT_TRUE(waitFor([&] { return stack->viewControllers().size() == 2; }));
  driver.advance(0.5);
  const auto page = std::dynamic_pointer_cast<WebViewController>(stack->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->url, peers.pictures.url(sample::kAgreementPath)) << "on the loopback page host";
  EXPECT_EQ(page->title(), "用户协议");
  ASSERT_TRUE(waitFor([&] { return !page->webView->isLoading(); }));
  EXPECT_EQ(page->webView->outline().title, "Mirevo用户协议") << "the page is there, not blank";
  ui::WebView::setOutlineReader(nullptr);
  EXPECT_TRUE(page->isRegWeb);
  EXPECT_TRUE(page->isJsTransfer);
  EXPECT_FALSE(stack->isNavigationBarHidden());
  ASSERT_TRUE(driver.goBack()) << driver.lastError();
  driver.advance(1);
  EXPECT_EQ(stack->viewControllers().size(), 1u);
  EXPECT_TRUE(stack->isNavigationBarHidden());
  EXPECT_TRUE(shown()) << "the overlay waited under the page";
}

// Each reply that gives no usable web address shows the network message and pushes nothing. The
// cases are a script address, an address with no host, a null result, a refused code with a valid
// address, and a body that is not JSON.
TEST_F(LoginViewTest, AnAgreementAddressThatIsNoWebPageIsNotOpened) {
  const Reply replies[] = {
      ProductGatewayServer::envelope("0", "", "javascript:alert(1)"),
      ProductGatewayServer::envelope("0", "", "https:///agreement"),
      ProductGatewayServer::envelope("0", "", nullptr),
      ProductGatewayServer::envelope("1", "", "https://m.mirevo.com/user/agreement.html"),
      Reply::text("<html>"),
  };
  present();
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply.body);
    peers.productGateway.answerRaw("gw/getRegister", reply);
    ASSERT_TRUE(driver.tap(driver.findByAccessibility("checkRegBtn")));
    EXPECT_TRUE(waitForMessage("网络故障"));
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    clearMessage();
  }
}

// A vbError notification that carries text shows that text while the overlay is up.
TEST_F(LoginViewTest, AVbErrorShowsItsText) {
  present();
  sys::NotificationCenter::defaultCenter().post("vbError", std::string("账号异常"));
  driver.settle();
  EXPECT_TRUE(driver.findByText("账号异常"));
}

}  // namespace
}  // namespace mirevo::testing
