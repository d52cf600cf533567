/*
 * Drives UserManager's login, registration, logout, cookie and login-gate operations against a
 * scripted MainGatewayServer, and watches the screen through the UI driver. Each test scripts a
 * reply per functionId, calls the manager, then waits either for the gateway to record the call or
 * for outstanding replies to settle. It then checks the recorded request body, notification counts
 * collected by Heard, keychain and defaults state, and the alert shown. Retry timing is checked by
 * advancing the main run loop's clock by hand instead of waiting in real time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Address/AddressManager.h"
#include "Classes/Login/UserManager.h"
#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/ExceptionNotification.h"
#include "loginlib/VQLoginKeychainStore.h"
#include "platform/sys/Keychain.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Driver.h"
#include "tests/Classes/Login/LoginTestSupport.h"
#include "tests/gateway/LoginServer.h"
#include "tests/gateway/MainGatewayServer.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/RestWaits.h"

namespace mirevo {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using testing::Heard;
using testing::MainGatewayServer;
using testing::Reply;
using testing::waitFor;
using testing::waitForReplies;

// The session's older operations against scripted main-gateway replies
// (the delegate layer's registrations reach the same gateway).
class LegacyAccountTest : public ui::testing::UiTest {
 protected:
  // Each test starts reachable over WiFi, so requests are actually sent, and with the first-run
  // default already written.
  void SetUp() override {
    UiTest::SetUp();
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    gateway.useAsMainGateway();
    sys::UserDefaults::standardUserDefaults().setString("VQLoginFirstRun", "VQLogin1strun");
  }
  // A ticket an earlier run left: the session's library starts with it.
  static void storeTicket() {
    // Stores an account with a ticket of three bytes, the run loop's current wall time and two
    // durations in seconds. The cookie test expects the ticket to appear as wskey and the pin as
    // pin.
    VQLoginKeychainStore::saveAccount("alice", "s3cret", "pin_alice",
                                      VQLoginBytes{0xfb, 0xff, 0x01},
                                      sys::RunLoop::main().wallNow(), 86400, 3600);
  }
  // True once at least `count` calls to functionId are recorded; after clearCalls the count starts
  // again from zero.
  bool sent(const std::string& functionId, size_t count = 1) {
    return waitFor([&] { return gateway.calls(functionId).size() >= count; });
  }
  static std::optional<std::string> keychain(const std::string& service,
                                             const std::string& account) {
    return sys::Keychain::shared().password(service, account);
  }
  // Fills in only the name and password; a test sets type, captcha or other fields itself.
  static std::shared_ptr<UserModel> typed(const char* name, const char* password) {
    auto model = std::make_shared<UserModel>();
    model->userName = name;
    model->password = password;
    return model;
  }
  // Dumps what the driver shows, so a test can look for dialog text that is not an alert.
  std::string screen() { return driver.dump(); }

  MainGatewayServer gateway;
};

TEST_F(LegacyAccountTest, LoginThatHoldsSetsTheSessionUp) {
  // A reply with code "0" and an empty failure in logInfo is the successful case.
  gateway.answerRaw("login", Reply::json(R"({"code":"0","cat":"cat-1","pin":"pin_bob",
                                           "logInfo":[{"failure":"","success":"登录成功"}]})"));
  Heard loggedIn(kUserLoginNotification);
  auto& user = UserManager::sharedUserManager();
  auto model = typed("bob", "d41d8cd98f00b204e9800998ecf8427e");
  model->type = "2";
  model->captchaArray = Json::array({"ab12"});
  user.loginWithUser(model, false);
  // The login notification is posted once, after the reply has been handled.
  ASSERT_TRUE(waitFor([&] { return loggedIn.count == 1; }));

  const auto call = gateway.calls("login").front();
  EXPECT_THAT(call.problems, ::testing::IsEmpty());
  // The captcha array is sent as sec_comp next to the name, the password as given and the type.
  EXPECT_EQ(*call.body,
            Json::parse(R"({"loginname":"bob","loginpwd":"d41d8cd98f00b204e9800998ecf8427e",
                                        "sec_comp":["ab12"],"type":"2"})"));
  EXPECT_TRUE(user.isLogged);
  EXPECT_EQ(user.getCatTokenKey(), "cat-1");
  EXPECT_EQ(user.getUserEnPin(), "pin_bob");
  // The current user's md5PIN is the lowercase hex digest of the pin, computed by the same
  // utility.
  EXPECT_EQ(user.getCurrentLoginUser()->md5PIN, commonUtilityTable.md5LowerHex(Json("pin_bob")));
}

// Each row scripts one failed reply. Failure text alone becomes an alert title and clears the
// session; with sec_comp it also asks for a captcha. Sub-code 2 shows the fixed wrong-captcha text
// in the failure dialog, sub-code 3 shows the server's msg, and sub-code 9 shows no text. In all
// three the captcha-wrong notification fires and the session is kept. Without logInfo nothing
// happens at all.
TEST_F(LegacyAccountTest, LoginFailuresTellTheUserAndForgetTheSession) {
  const struct {
    const char* name;
    const char* reply;
    const char* alert;       // an alert's title, or "" for none
    const char* failDialog;  // a text in the failure dialog, or ""
    int captchaAsked;
    int captchaWrong;
    bool forgotten;  // the session cleared
  } rows[] = {
      {"a failure", R"({"logInfo":[{"failure":"密码错误"}]})", "密码错误", "", 0, 0, true},
      {"a failure asking for a captcha",
       R"({"logInfo":[{"failure":"请输入验证码"}],"sec_comp":[{"img":"x"}]})", "请输入验证码", "",
       1, 0, true},
      {"a wrong captcha", R"({"logInfo":[{"failure":"x"}],"sec_comp":[{"img":"y"}],"subcode":"2"})",
       "", "验证码有误，请重新输入", 1, 1, false},
      {"an expired captcha with the server's words",
       R"({"logInfo":[{"failure":"x"}],"subcode":"3","msg":"请刷新"})", "", "请刷新", 0, 1, false},
      {"a sub-code of no message", R"({"logInfo":[{"failure":"x"}],"subcode":"9"})", "", "", 0, 1,
       false},
      {"no logInfo", R"({"cat":"c"})", "", "", 0, 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    gateway.clearCalls();
    gateway.answerRaw("login", Reply::json(row.reply));
    Heard asked(kUserLoginNeedCaptchaNotification);
    Heard wrong(kUserLoginCaptchaWrongNotification);
    auto& user = UserManager::sharedUserManager();
    // A pin is stored before each login, so "forgotten" shows up as that keychain item being
    // removed.
    user.saveDesPinWithPIN("pin_before");
    user.loginWithUser(typed("bob", "pw"), false);
    ASSERT_TRUE(sent("login"));
    ASSERT_TRUE(waitForReplies());
    const auto alert = driver.alert();
    EXPECT_EQ(alert ? alert->title : "", std::string(row.alert));
    // An empty failDialog means the row makes no claim about the screen.
    if (*row.failDialog) {
      EXPECT_THAT(screen(), HasSubstr(row.failDialog));
    }
    EXPECT_EQ(asked.count, row.captchaAsked);
    EXPECT_EQ(wrong.count, row.captchaWrong);
    // getUserEnPin returns nothing once the keychain item is gone, so the negation equals
    // `forgotten`.
    EXPECT_EQ(!user.getUserEnPin(), row.forgotten) << "the keychain pin item";
    EXPECT_EQ(!user.loginedUserModel, row.forgotten);
    // The alert is dismissed and replies are settled before the next row, so that row sees only
    // its own alert.
    if (alert) driver.tapAlertButton("确定");
    ASSERT_TRUE(waitForReplies());
  }
}

// A reply dropped after zero bytes is a connection failure. A typed login alerts once and retries
// once after 1 s, while a login at start-up stays silent and retries after gaps of 1, 5, 10 and 15
// s. So 2 and 5 calls are expected in all, and none after a further 120 s.
TEST_F(LegacyAccountTest, ConnectionFailuresAreRetriedOnTheRunLoopsClock) {
  for (const bool autoLogin : {false, true}) {
    SCOPED_TRACE(autoLogin ? "at start-up" : "typed");
    gateway.clearCalls();
    Reply dropped = Reply::json("{}");
    dropped.dropAfterBytes = 0;
    gateway.answerRaw("login", dropped);
    auto& user = UserManager::sharedUserManager();
    const sys::Nanos start = sys::RunLoop::main().now();
    user.loginWithUser(typed("bob", "pw"), autoLogin);
    ASSERT_TRUE(sent("login"));
    ASSERT_TRUE(waitForReplies());
    const auto alert = driver.alert();
    if (autoLogin) {
      EXPECT_FALSE(alert) << "a login at start-up says nothing";
    } else {
      ASSERT_TRUE(alert);
      EXPECT_EQ(alert->title, "网络不给力~");
      EXPECT_EQ(alert->message, "请检查您的网络，稍后再试~");
      driver.tapAlertButton("确定");
    }
    const std::vector<int> delays =
        autoLogin ? std::vector<int>{1, 5, 10, 15} : std::vector<int>{1};
    size_t expected = 1;
    for (const int delay : delays) {
      // The clock is moved to 0.1 s before the next retry is due and the count must not change;
      // the further 0.1 s then brings the retry. Each advance counts from the previous retry, so
      // the delays are gaps, for example 1 + 5 + 10 + 15 = 31 s at start-up.
      sys::RunLoop::main().advance(sys::Seconds(delay - 0.1));
      ASSERT_TRUE(waitForReplies());
      EXPECT_EQ(gateway.calls("login").size(), expected) << "not before " << delay << " s";
      sys::RunLoop::main().advance(0.1s);
      ASSERT_TRUE(sent("login", ++expected));
      ASSERT_TRUE(waitForReplies());
    }
    sys::RunLoop::main().advance(120s);
    ASSERT_TRUE(waitForReplies());
    EXPECT_EQ(gateway.calls("login").size(), expected) << "the retries end";
    // The retries bring no further alert.
    EXPECT_FALSE(driver.alert()) << "told once";
    (void)start;
  }
}

// loginWithWeChatCode answers through three callbacks: finished, a URL, or error. Error codes 0
// and -100004 finish with the third-party pin, and -100001 opens genToken's url with tokenKey and
// action=weixin added. Any other error code, a code other than "0", or HTML goes to error.
TEST_F(LegacyAccountTest, WeChatLoginAnswersThroughItsThreeCallbacks) {
  const struct {
    const char* name;
    Reply reply;
    const char* outcome;
  } rows[] = {
      {"code 0",
       Reply::json(R"({"code":"0","weixinLoginErrorCode":0,"thirdLoginInfo":{"pin":"wx_1"}})"),
       "finished"},
      {"bound before",
       Reply::json(
           R"({"code":"0","weixinLoginErrorCode":-100004,"thirdLoginInfo":{"pin":"wx_1"}})"),
       "finished"},
      {"no account yet",
       Reply::json(
           R"({"code":"0","weixinLoginErrorCode":-100001,"genToken":{"url":"https://m.mirevo.com/r","tokenKey":"k1"}})"),
       "https://m.mirevo.com/r?tokenKey=k1&action=weixin"},
      {"another code", Reply::json(R"({"code":"0","weixinLoginErrorCode":-3})"), "error"},
      {"a server error",
       Reply::json(R"({"code":"2","weixinLoginErrorCode":0,"thirdLoginInfo":{"pin":"wx_1"}})"),
       "error"},
      {"html", Reply::text("<html></html>"), "error"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    gateway.clearCalls();
    gateway.answerRaw("thirdLogin", row.reply);
    std::string outcome;
    auto& user = UserManager::sharedUserManager();
    // isLogged is cleared first, so a finished row can only pass by logging in itself.
    user.isLogged = false;
    user.loginWithWeChatCode(
        "wxcode", [&] { outcome = "finished"; }, [&](const std::string& url) { outcome = url; },
        [&] { outcome = "error"; });
    ASSERT_TRUE(waitFor([&] { return !outcome.empty(); }));
    EXPECT_EQ(outcome, row.outcome);
    // The request body is the same for every row; only the reply differs.
    EXPECT_EQ(
        *gateway.calls("thirdLogin").front().body,
        Json::parse(
            R"({"action":"weixinLogin","weixinCode":"wxcode","type":"11","switch":"switch"})"));
    if (outcome == "finished") {
      EXPECT_TRUE(user.isLogged);
      EXPECT_EQ(user.loginedUserModel->userName, "wx_1");
      EXPECT_EQ(user.getUserEnPin(), "wx_1");
    }
  }
}

// The cookie string is the stored Set-Cookie value, then the pin and wskey taken from the ticket.
// With nothing stored yet it starts with ";", and a later empty Set-Cookie leaves the stored value
// in place.
TEST_F(LegacyAccountTest, CookieStringFollowsTheStoredCookieAndTheTicket) {
  storeTicket();
  auto& user = UserManager::sharedUserManager();
  EXPECT_EQ(user.getLoginCookieString(), ";pin=pin_alice;wskey=-_8B");
  user.storeLoginCookie(Json::parse(R"({"MirevoResponseHeader":{"Set-Cookie":"sid=77"}})"));
  user.storeLoginCookie(Json::parse(R"({"MirevoResponseHeader":{"Set-Cookie":""}})"));
  EXPECT_EQ(user.getLoginCookieString(), "sid=77;pin=pin_alice;wskey=-_8B");
  // The response cookie must not be written to user defaults.
  EXPECT_FALSE(sys::UserDefaults::standardUserDefaults().stringForKey("MirevoResponseCookie"))
      << "the cookie opens a session: kept in the keychain only";
}

// Runs once with a stored ticket and once with only a remembered name. Only the round with a
// ticket makes the library send a cancelDevice message; both rounds clear login state, keychain
// items, the remembered login and the address, and post the cart-sync and logout notifications
// once.
TEST_F(LegacyAccountTest, LogoutClearsEverythingAndAsksToCancelTheDeviceOnlyForASession) {
  testing::LoginServer loginServer;
  loginServer.useAsLoginServer();
  for (const bool session : {true, false}) {
    SCOPED_TRACE(session ? "with a session" : "with a remembered name only");
    if (session) storeTicket();
    // Singletons are rebuilt so each round's UserManager starts from that round's stored ticket,
    // or its absence.
    sys::resetSingletonsForTesting();
    auto& user = UserManager::sharedUserManager();
    std::vector<std::string> methods;
    sys::ScopedObserver messages(sys::NotificationCenter::defaultCenter(),
                                 sys::NotificationCenter::defaultCenter().addObserver(
                                     kQZMessageNotification, [&](const sys::Notification& note) {
                                       methods.push_back(note.userInfo.value("method", ""));
                                     }));
    Heard cart(kQZSynCartNotification);
    Heard loggedOut(kUserDidLogoutNotification);
    user.loginedUserModel = typed("bob", "pw");
    user.isLogged = true;
    user.catTokenKey = "cat";
    user.storeUserName("bob", "digest");
    user.saveDesPinWithPIN("pin_bob");
    AddressManager::sharedAddressManager().address = "国贸大厦";
    user.logout();
    // The library tells its server on a thread of its own; let it end.
    ASSERT_TRUE(waitFor([&] { return !user.loginService()->requestBlocked(); }));

    EXPECT_EQ(methods,
              session ? std::vector<std::string>{"cancelDevice"} : std::vector<std::string>{});
    EXPECT_EQ(cart.count, 1);
    EXPECT_EQ(loggedOut.count, 1);
    EXPECT_FALSE(user.isLogged);
    EXPECT_FALSE(user.loginedUserModel);
    EXPECT_EQ(user.getCatTokenKey(), "");
    EXPECT_FALSE(user.getUserEnPin()) << "the keychain pin item is gone";
    EXPECT_FALSE(user.getPasswordForUsername("bob")) << "the remembered login is gone";
    EXPECT_EQ(AddressManager::sharedAddressManager().address, "");
    EXPECT_EQ(user.getLoginCookieString(), "") << "the library's logout removed the ticket";
    // What the library still sends ends before the next round resets the
    // client it sends with.
    ASSERT_TRUE(waitForReplies());
  }
}

// logoutWithNetWork sends the logout call with an empty object body.
TEST_F(LegacyAccountTest, LogoutWithTheNetworkSendsLogoutAndNothingElse) {
  gateway.answerRaw("logout", Reply::json(R"({"code":"0"})"));
  UserManager::sharedUserManager().logoutWithNetWork();
  ASSERT_TRUE(sent("logout"));
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(*gateway.calls("logout").front().body, Json::object());
  EXPECT_THAT(gateway.calls("logout").front().problems, ::testing::IsEmpty());
}

// With nobody logged in, needLoginWithRegisterUndoWithTarget posts two exception notifications and
// keeps the action. undoUserManager, called after a login, replays it once and posts no further
// error.
TEST_F(LegacyAccountTest, TheGateReportsNobodyAndReplaysTheActionAfterTheNextLogin) {
  std::vector<sys::Error> errors;
  sys::ScopedObserver observer(sys::NotificationCenter::defaultCenter(),
                               sys::NotificationCenter::defaultCenter().addObserver(
                                   kExceptionNotification, [&](const sys::Notification& note) {
                                     if (auto error = exceptionNotificationError(note))
                                       errors.push_back(*error);
                                   }));
  auto& user = UserManager::sharedUserManager();
  EXPECT_FALSE(user.checkUserLogin());
  // The action is registered against this owner object, which lives until the end of the test.
  auto owner = std::make_shared<int>(0);
  int replayed = 0;
  user.needLoginWithRegisterUndoWithTarget(owner, [&] { ++replayed; });
  ASSERT_EQ(errors.size(), 2u);
  for (const auto& error : errors) {
    EXPECT_EQ(error.domain, "ServerReturnErrorDomain");
    EXPECT_EQ(error.code, 3);
    EXPECT_EQ(error.message, "用户没有登录");
  }
  user.loginedUserModel = typed("bob", "pw");
  user.isLogged = true;
  EXPECT_TRUE(user.checkUserLogin());
  user.undoUserManager();
  EXPECT_EQ(replayed, 1);
  EXPECT_EQ(errors.size(), 2u);
}

// Covers three registrations in turn. A successful account registration posts the register
// notification and sets cat, pin, the remembered name and the md5 digest of the password. A
// refused school registration shows its info as an alert title and forgets the session. Phone
// registration sends nothing without a number, and a dropped connection shows the network alert.
TEST_F(LegacyAccountTest, RegistrationsOnTheDelegateLayer) {
  auto& user = UserManager::sharedUserManager();
  Heard registered(kUserRegisterNotification);

  gateway.answerRaw("register", Reply::json(R"({"code":"0","cat":"c2","pin":"pin_new",
                                              "regInfo":[{"success":"1","info":"注册成功"}]})"));
  auto model = typed("newbie", "pw123");
  model->email = "n@mirevo.com";
  model->type = "1";
  user.registerWithUser(model);
  ASSERT_TRUE(waitFor([&] { return registered.count == 1; }));
  // The password is sent twice, as pwd and pwd2, and the email as mail.
  EXPECT_EQ(
      *gateway.calls("register").front().body,
      Json::parse(
          R"({"username":"newbie","pwd":"pw123","pwd2":"pw123","mail":"n@mirevo.com","type":"1"})"));
  EXPECT_TRUE(user.isLogged);
  EXPECT_EQ(user.getCatTokenKey(), "c2");
  EXPECT_EQ(user.getUserEnPin(), "pin_new");
  EXPECT_EQ(user.rememberedUserName(), "newbie");
  EXPECT_EQ(user.getPasswordForUsername("newbie"), commonUtilityTable.md5LowerHex(Json("pw123")))
      << "the remembered login holds the password's digest";

  gateway.answerRaw("schoolReg",
                    Reply::json(R"({"code":"0","regInfo":[{"failure":"1","info":"学号已注册"}]})"));
  auto student = typed("stu", "pw9");
  student->schoolId = "s42";
  user.registerWithSchoolUser(student);
  ASSERT_TRUE(sent("schoolReg"));
  ASSERT_TRUE(waitFor([&] { return driver.alert().has_value(); }));
  EXPECT_EQ(driver.alert()->title, "学号已注册");
  EXPECT_EQ(
      *gateway.calls("schoolReg").front().body,
      Json::parse(
          R"({"username":"stu","password":"pw9","password2":"pw9","email":"","schoolid":"s42"})"));
  driver.tapAlertButton("确定");
  EXPECT_FALSE(user.loginedUserModel) << "a refused registration forgets the session";

  gateway.answerRaw("regMobileNum", Reply::json(R"({"code":"0"})"));
  user.registerWithPhoneNO("13912345678");
  ASSERT_TRUE(waitFor([&] { return registered.count == 2; }));
  // With no number no request is sent, so the call count stays at one.
  user.registerWithPhoneNO(std::nullopt);
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(gateway.calls("regMobileNum").size(), 1u) << "no number, no request";

  Reply dropped = Reply::json("{}");
  dropped.dropAfterBytes = 0;
  gateway.answerRaw("regMobileNum", dropped);
  user.registerWithPhoneNO("13912345678");
  ASSERT_TRUE(waitFor([&] { return driver.alert().has_value(); }));
  EXPECT_EQ(driver.alert()->title, "网络不给力~");
}

// Auto-login sends nothing when no name is remembered. A name without a cookie or a ticket gives
// no session and no request. Once a digest is stored for the name and a login type is set, the
// digest is sent as loginpwd with that type.
TEST_F(LegacyAccountTest, AutoLoginUsesTheRememberedNameAndItsDigest) {
  auto& user = UserManager::sharedUserManager();
  user.checkAutoLogin();
  ASSERT_TRUE(waitForReplies());
  EXPECT_TRUE(gateway.calls("login").empty()) << "nothing remembered";

  user.setRememberedUserName("bob");
  user.checkAutoLogin();
  ASSERT_TRUE(waitForReplies());
  EXPECT_FALSE(user.isLogged) << "a name with neither a cookie nor a ticket is no session";
  EXPECT_TRUE(gateway.calls("login").empty());

  user.storeUserName("bob", "0f359740bd1cda994f8b55330c86d845");
  user.setLoginType("2");
  gateway.answerRaw("login",
                    Reply::json(R"({"code":"0","logInfo":[{"failure":"","success":"ok"}]})"));
  user.checkAutoLogin();
  ASSERT_TRUE(sent("login"));
  EXPECT_EQ(*gateway.calls("login").front().body,
            Json::parse(
                R"({"loginname":"bob","loginpwd":"0f359740bd1cda994f8b55330c86d845","type":"2"})"));
  ASSERT_TRUE(waitFor([&] { return user.isLogged; }));
}

}  // namespace
}  // namespace mirevo
