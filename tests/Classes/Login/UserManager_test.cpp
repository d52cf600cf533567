/*
 * Drives the shared UserManager against a scripted login server and main gateway. It covers the
 * start-up check of a stored keychain ticket, password logins through the login library, profile
 * fetches, and the stores for pin, name and password. Each test stores or types a login, calls
 * into UserManager, then waits on the run loop, on notifications or on server traffic before
 * checking the session. The ticket's age picks the path: under 3600 seconds it is used as is, and
 * between 3600 and 86400 seconds it is renewed with service type 50. Past that, checkSdkAutoLogin
 * drops it, while checkLogin sends a full login of type 38.
 */
#include "Classes/Login/UserManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Address/AddressManager.h"
#include "Classes/Login/AccountManager.h"
#include "Common/WaitDialog.h"
#include "loginlib/VQLoginKeychainStore.h"
#include "platform/sys/Keychain.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Driver.h"
#include "statistics/QZQTA/QTA/QTAUtils.h"
#include "tests/Classes/Login/LoginTestSupport.h"
#include "tests/gateway/LoginServer.h"
#include "tests/gateway/MainGatewayServer.h"
#include "tests/gateway/ProductGatewayServer.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/RestWaits.h"

namespace mirevo {
namespace {

using namespace std::chrono_literals;
using testing::Heard;
using testing::LoginScript;
using testing::loadingShown;
using testing::LoginServer;
using testing::waitFor;

// A stored login as an earlier run of the application left it.
struct StoredLogin {
  // The instantiation's name generator returns this text, so it must be a valid test name.
  const char* name;
  // False stores nothing at all, and the other fields of the row are then ignored.
  bool user;
  // When false, the account is saved with an empty A2 ticket.
  bool ticket;
  int ageSeconds;  // of the ticket; refresh after 3600, expiry after 86400
  // Expected results: whether checkSdkAutoLogin reports a session, and whether a renewal with
  // service type 50 reaches the login server.
  bool loggedIn;
  bool renewed;
};

class UserManagerTest : public ui::testing::UiTest {
 protected:
  // Each test starts with the fake servers in place of the real hosts and with one account, alice,
  // whose pin is pin_alice.
  void SetUp() override {
    UiTest::SetUp();
    login.useAsLoginServer();
    mainGateway.useAsMainGateway();
    login.addAccount("alice", "s3cret", "pin_alice");
    // Not the first run after installation, which would forget the login.
    sys::UserDefaults::standardUserDefaults().setString("VQLoginFirstRun", "VQLogin1strun");
  }
  // Writes the account into the login library's keychain store, with a ticket issued ageSeconds
  // before the run loop's wall clock. 86400 and 3600 are the expiry and refresh spans the
  // ageSeconds note cites, so an age of 4000 falls between them and is due for renewal.
  static void store(const StoredLogin& stored) {
    if (!stored.user) return;
    const VQLoginBytes a2 = stored.ticket ? VQLoginBytes{'A', '2'} : VQLoginBytes{};
    VQLoginKeychainStore::saveAccount(
        "alice", "s3cret", "pin_alice", a2,
        sys::RunLoop::main().wallNow() - std::chrono::seconds(stored.ageSeconds), 86400, 3600);
  }
  // Reads the keychain item kept for a remembered login under the service that
  // kRememberedLoginKeychainService holds; nullopt when there is none.
  static std::optional<std::string> rememberedLoginPassword(const std::string& name) {
    return sys::Keychain::shared().password(kRememberedLoginKeychainService.value(), name);
  }

  // The tests assert on the traffic recorded by these two servers.
  LoginServer login;
  testing::MainGatewayServer mainGateway;
};

// The custom info describes the app to the login library: fixed values from the test platform,
// plus the area taken from AddressManager.
TEST_F(UserManagerTest, DescribesTheApplicationOnceToTheLoginLibrary) {
  // The area is set before customInfo is first read, so the info carries it.
  AddressManager::sharedAddressManager().address = "北京市朝阳区";
  auto& user = UserManager::sharedUserManager();
  const auto& info = user.customInfo();
  EXPECT_EQ(info.appID, 121);
  EXPECT_EQ(info.clientType, "apple");
  EXPECT_EQ(info.clientOSVersion, "7.0");
  EXPECT_EQ(info.appClientVer, "1.0.0");
  EXPECT_EQ(info.screen, "640*1136");
  EXPECT_EQ(info.appName, "Mirevo");
  EXPECT_EQ(info.area, "北京市朝阳区");
  // The device uuid is 32 uppercase hex digits.
  EXPECT_EQ(info.uuid.size(), 32u);
  EXPECT_EQ(info.uuid.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_FALSE(user.loginService()->isDevelop());
  EXPECT_EQ(user.deviceToken, "");
  EXPECT_EQ(user.getUserPin(), std::nullopt);
}

// Runs the launch check once for each StoredLogin row listed below.
class LaunchCheckTest : public UserManagerTest, public ::testing::WithParamInterface<StoredLogin> {};

TEST_P(LaunchCheckTest, SetsTheSessionUpFromAStoredTicketThatHasNotExpired) {
  const StoredLogin& c = GetParam();
  store(c);
  auto& user = UserManager::sharedUserManager();
  // Heard counts each post of its notification from this point on.
  Heard named(kUpdateLeftLoginUserNameNotification);
  Heard profile(kUpdateLeftLoginUserImageNotification);

  // checkSdkAutoLogin answers at once from the stored ticket; the profile fetch and any renewal
  // follow later.
  EXPECT_EQ(user.checkSdkAutoLogin(), c.loggedIn);
  EXPECT_EQ(user.isLogged, c.loggedIn);
  EXPECT_EQ(named.count, c.loggedIn ? 1 : 0);
  // A user model exists even when no session was set up.
  ASSERT_TRUE(user.loginedUserModel);
  // A ticket sent for renewal leaves the user unnamed, so no name is remembered.
  const bool named_ = c.loggedIn && !c.renewed;
  EXPECT_EQ(user.loginedUserModel->userName, named_ ? std::optional<std::string>("pin_alice") : std::nullopt);
  EXPECT_EQ(user.rememberedUserName(), named_ ? std::optional<std::string>("pin_alice") : std::nullopt);
  // The encrypted pin is saved whenever a session comes up, renewed or not.
  EXPECT_EQ(user.getUserEnPin(), c.loggedIn ? std::optional<std::string>("pin_alice") : std::nullopt);
  EXPECT_EQ(rememberedLoginPassword("pin_alice"), std::nullopt) << "no password goes with a ticket";

  if (c.loggedIn) {
    // The profile comes from the gateway's newUserInfo call, asked with the stored pin. Its merge
    // posts the image notification and sets the level text.
    ASSERT_TRUE(waitFor([&] { return profile.count == 1; }));
    const auto calls = mainGateway.calls("newUserInfo");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].body->value("pin", ""), "pin_alice");
    EXPECT_EQ(user.loginedUserModel->levelStr, "金牌会员");
  }
  if (c.renewed) {
    // A renewal goes to the login path with service type 50 for the stored pin.
    ASSERT_TRUE(login.waitForMessages(LoginServer::kLoginPath, 1));
    const auto renewal = login.messages(LoginServer::kLoginPath).front();
    EXPECT_EQ(renewal.serviceType(), 50);
    EXPECT_EQ(renewal.pin(), "pin_alice");
  } else {
    // With no renewal expected, wait until nothing is pending and then confirm that no login
    // message went out.
    ASSERT_TRUE(driver.waitForRest());
    EXPECT_TRUE(login.messages(LoginServer::kLoginPath).empty());
  }
  if (!c.loggedIn) {
    // Without a session the gateway is never asked.
    EXPECT_TRUE(mainGateway.calls().empty());
  }
}

// Rows: nothing stored; a user with no ticket; a ticket 90000 seconds old, past the 86400-second
// expiry; a ticket 10 seconds old, used as is; and a ticket 4000 seconds old, past the 3600-second
// refresh mark, which logs in and is renewed.
INSTANTIATE_TEST_SUITE_P(
    StoredLogins, LaunchCheckTest,
    ::testing::Values(StoredLogin{"NothingStored", false, false, 0, false, false},
                      StoredLogin{"UserWithoutTicket", true, false, 10, false, false},
                      StoredLogin{"ExpiredTicket", true, true, 90000, false, false},
                      StoredLogin{"FreshTicket", true, true, 10, true, false},
                      StoredLogin{"TicketDueForRenewal", true, true, 4000, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The Mine tab's logout clears the account only: the next start finds the
// session again while the account stays logged out.
TEST_F(UserManagerTest, ALogoutOfTheAccountLeavesTheSessionForTheNextStart) {
  store({"FreshTicket", true, true, 10, true, false});
  UserManager::sharedUserManager().checkSdkAutoLogin();
  // Gives AccountManager a logged-in row, with its own pin and the session's pin as qzPin. The
  // flush writes it out so that exitAccount has stored state to clear.
  AccountManager::shareInstance().writeTable({{"pin", "mrv_user01"}, {"login", "1"}, {"qzPin", "pin_alice"}});
  AccountManager::shareInstance().flush();
  ASSERT_TRUE(AccountManager::shareInstance().exitAccount());

  // Dropping the singletons acts as a restart: the next accesses rebuild UserManager and
  // AccountManager from what was stored.
  sys::resetSingletonsForTesting();
  auto& user = UserManager::sharedUserManager();
  user.checkSdkAutoLogin();
  // The session comes back from the keychain ticket even though the account table says logged out.
  EXPECT_TRUE(user.isLogged);
  EXPECT_FALSE(AccountManager::shareInstance().isLogin);
  EXPECT_EQ(user.getUserPin(), "pin_alice");
  EXPECT_EQ(user.getUserEnPin(), "pin_alice");
  EXPECT_EQ(user.rememberedUserName(), "pin_alice");
}

// A reply is merged only when it is a JSON object whose code is not a refusal. Server code "3",
// non-JSON text, a top-level list and an HTTP 502 all leave the model as it was.
TEST_F(UserManagerTest, TheProfileIsMergedOnlyFromAReplyThatHolds) {
  struct Case {
    const char* name;
    testing::Reply reply;
    bool merged;
  };
  // The nick name "小明" that the test expects comes from the sample profile's userInfoSns. The
  // email is added there so that the merge of sns fields can be seen.
  Json profile = testing::MainGatewayServer::sampleProfile("pin_alice");
  profile["userInfoSns"]["email"] = "sns@mirevo.cn";
  Json refused = profile;
  refused["code"] = "3";
  Json snsText = profile;
  snsText["userInfoSns"] = "小明";
  const Case cases[] = {
      {"the profile", testing::Reply::json(profile.dump()), true},
      {"a server code", testing::Reply::json(refused.dump()), false},
      {"no JSON", testing::Reply::text("<html>"), false},
      {"a list", testing::Reply::json("[1]"), false},
      {"a server failure", testing::Reply::text("", 502), false},
  };
  // Log in first so loadUserInfoFinish has a ticket to ask with.
  store({"FreshTicket", true, true, 10, true, false});
  auto& user = UserManager::sharedUserManager();
  user.checkSdkAutoLogin();
  ASSERT_TRUE(waitFor([&] { return mainGateway.calls().size() == 1; }));
  // Let the start-up profile fetch finish, so its merge cannot land inside a case.
  ASSERT_TRUE(driver.waitForRest());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainGateway.answerRaw("newUserInfo", c.reply);
    // Each case resets the model to a known nick name, so that a merge shows as a change.
    user.loginedUserModel = std::make_shared<UserModel>();
    user.loginedUserModel->nickName = "before";
    Heard merged(kUpdateLeftLoginUserImageNotification);
    bool done = false;
    // The callback runs whether or not the reply was merged.
    user.loadUserInfoFinish([&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(merged.count, c.merged ? 1 : 0);
    EXPECT_EQ(user.loginedUserModel->nickName, c.merged ? "小明" : "before");
    EXPECT_EQ(user.loginedUserModel->email, c.merged ? std::optional<std::string>("sns@mirevo.cn") : std::nullopt);
  }

  // A "userInfoSns" that is no object leaves the sns fields alone.
  mainGateway.answerRaw("newUserInfo", testing::Reply::json(snsText.dump()));
  bool done = false;
  user.loadUserInfoFinish([&] { done = true; });
  ASSERT_TRUE(waitFor([&] { return done; }));
  // The top-level fields still merge, which is why userName becomes pin_alice. nickName, which
  // lives only in userInfoSns, keeps its old value.
  EXPECT_EQ(user.loginedUserModel->nickName, "before");
  EXPECT_EQ(user.loginedUserModel->userName, "pin_alice");
}

TEST_F(UserManagerTest, WithoutATicketTheProfileIsNotAskedFor) {
  bool done = false;
  // With no ticket, the callback runs synchronously, before loadUserInfoFinish returns.
  UserManager::sharedUserManager().loadUserInfoFinish([&] { done = true; });
  EXPECT_TRUE(done);
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(mainGateway.calls().empty());
}

TEST_F(UserManagerTest, AMakerLoginNamesTheUserAfterTheTicketAndReplaysPendingActions) {
  auto& user = UserManager::sharedUserManager();
  bool loggedWhenHeard = false;
  // The listener records isLogged at the moment of the post, so the session must already be set
  // when the notification goes out.
  Heard loginHeard(kUserLoginNotification, [&] { loggedWhenHeard = user.isLogged; });
  user.cancelHandle();
  auto target = std::make_shared<int>(0);
  int replayed = 0;
  // An action registered with the undo manager before the login; a successful login replays it.
  user.undoManager().registerUndoWithTarget(target, [&] { ++replayed; });

  auto typed = std::make_shared<UserModel>();
  typed->userName = "alice";
  typed->password = "s3cret";
  // The typed model becomes loginedUserModel at once, before the server answers.
  user.loginSdkWithModel(typed, "");
  EXPECT_EQ(user.loginedUserModel, typed);
  driver.settle();
  // The loading dialog shows while the request runs.
  EXPECT_TRUE(loadingShown());

  ASSERT_TRUE(waitFor([&] { return loginHeard.count == 1; }));
  EXPECT_TRUE(loggedWhenHeard);
  EXPECT_FALSE(loadingShown());
  EXPECT_EQ(user.getUserPin(), "pin_alice");
  // After the login, the model's userName is the pin from the ticket, no longer the typed account
  // name.
  EXPECT_EQ(user.loginedUserModel->userName, "pin_alice");
  EXPECT_EQ(user.loginedUserModel->password, std::nullopt) << "the typed password is dropped";
  EXPECT_EQ(user.getUserEnPin(), "pin_alice");
  EXPECT_EQ(rememberedLoginPassword("pin_alice"), std::nullopt);
  EXPECT_EQ(rememberedLoginPassword("alice"), std::nullopt);

  // The replay waits 0.5 s of driver time: at 0.49 s nothing has run, and at 0.50 s the action
  // runs once.
  driver.advance(0.49);
  EXPECT_EQ(replayed, 0);
  driver.advance(0.01);
  EXPECT_EQ(replayed, 1) << "the pending action runs half a second later";
  const auto sent = login.messages(LoginServer::kLoginPath);
  ASSERT_FALSE(sent.empty());
  // The first login message carries the typed account and password as entered.
  EXPECT_EQ(sent[0].account(), "alice");
  EXPECT_EQ(sent[0].password(), "s3cret");
}

// Every way the library reports a failed password login ends the loading
// dialog and says why; nothing of the session changes.
TEST_F(UserManagerTest, FailedLoginsEndTheDialogWithAMessage) {
  struct Case {
    const char* name;
    std::optional<uint8_t> status;
    std::string serverMessage;
    const char* shown;
  };
  // With status nullopt, the server refuses the wrong password on its own. Otherwise it answers
  // the type-38 login with the scripted status and message. Statuses 6, 8 and 18 without a message
  // fall back to the plain text, 8 with a message shows that message, and 15 shows its own text
  // instead of the server's.
  const Case cases[] = {
      {"wrong password", std::nullopt, "", "账号或密码错误"},
      {"too many tries", 15, "请输入验证码", "尝试次数过多，请稍后再试"},
      {"captcha demanded without a word", 6, "", "登录失败"},
      {"limited for a time", 8, "", "登录失败"},
      {"limited with a message", 8, "请稍后再试", "请稍后再试"},
      {"codes asked too fast", 18, "", "登录失败"},
  };
  auto& user = UserManager::sharedUserManager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.status) {
      LoginScript script;
      script.status = c.status;
      script.errorMessage = c.serverMessage;
      // 38 is the service type of a password login, the same type checkLogin sends for an expired
      // ticket.
      login.script(38, script);
    }
    auto typed = std::make_shared<UserModel>();
    typed->userName = "alice";
    // Scripted cases send the right password, so only the script decides the outcome.
    typed->password = c.status ? "s3cret" : "wrong";
    user.loginSdkWithModel(typed, "");
    // On failure, driver.dump prints the screen to show what was displayed instead.
    ASSERT_TRUE(waitFor([&] { return driver.findByText(c.shown) != nullptr; })) << driver.dump();
    EXPECT_FALSE(loadingShown());
    EXPECT_FALSE(user.isLogged);
    EXPECT_EQ(user.getUserEnPin(), std::nullopt);
    driver.advance(3);
  }
}

// A login's end, failed or accepted, ends the login's own look, never one
// a screen shown since has started.
TEST_F(UserManagerTest, ALoginsEndLeavesTheLookOfAScreenShownSince) {
  auto& user = UserManager::sharedUserManager();
  auto& dialog = WaitDialog::sharedWaitDialog();
  Heard loginHeard(kUserLoginNotification);
  struct Case {
    const char* what;
    const char* password;
    std::function<bool()> ended;
  };
  const Case cases[] = {
      {"failed", "wrong", [&] { return driver.findByText("账号或密码错误") != nullptr; }},
      {"accepted", "s3cret", [&] { return loginHeard.count == 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto typed = std::make_shared<UserModel>();
    typed->userName = "alice";
    typed->password = c.password;
    user.loginSdkWithModel(typed, "");
    // A screen starts its own loading look right after the login begins. currentLook identifies
    // that look so it can be ended on its own later.
    dialog.startLoading(std::nullopt);
    const uint64_t screenLook = dialog.currentLook();
    ASSERT_TRUE(waitFor(c.ended));
    driver.advance(3);
    // The login's end did not close the screen's look, even three seconds later.
    EXPECT_TRUE(dialog.isLoading()) << "the screen's look stays";
    dialog.endLoadingLook(screenLook);
    driver.advance(3);
    EXPECT_FALSE(dialog.isLoading());
  }
}

TEST_F(UserManagerTest, ACaptchaPictureIsKeptAndAnnouncedAndEndsTheDialog) {
  // The server demands a captcha for every login.
  login.requireCaptcha(true);
  auto& user = UserManager::sharedUserManager();
  std::optional<VQLoginBytes> picture;
  sys::ScopedObserver observer(
      sys::NotificationCenter::defaultCenter(),
      sys::NotificationCenter::defaultCenter().addObserver(
          kUserLoginNeedCaptchaNotification,
          [&](const sys::Notification& n) { picture = std::any_cast<VQLoginBytes>(n.object); }));
  auto typed = std::make_shared<UserModel>();
  typed->userName = "alice";
  typed->password = "s3cret";
  user.loginSdkWithModel(typed, "");
  ASSERT_TRUE(waitFor([&] { return picture.has_value(); }));
  EXPECT_FALSE(picture->empty());
  // The key that came with the picture stays in encryptKey until cancelHandle clears it.
  EXPECT_EQ(user.encryptKey, "cap1");
  driver.settle();
  EXPECT_TRUE(driver.findByText("请输入验证码")) << "the server's message replaces the plain one";
  EXPECT_FALSE(loadingShown());
  user.cancelHandle();
  EXPECT_EQ(user.encryptKey, "");
}

TEST_F(UserManagerTest, ASecondLoginWhileOneRunsIsRefusedAndTheFirstStillHolds) {
  LoginScript held;
  // held makes the server keep its reply back until releaseHeld is called.
  held.held = true;
  login.script(38, held);
  auto& user = UserManager::sharedUserManager();
  Heard loginHeard(kUserLoginNotification);
  auto typed = std::make_shared<UserModel>();
  typed->userName = "alice";
  typed->password = "s3cret";
  user.loginSdkWithModel(typed, "");
  ASSERT_TRUE(waitFor([&] { return login.heldReplies() == 1; }));
  // The second call comes while the first still waits. It is refused without showing a dialog and
  // without sending anything.
  user.loginSdkWithModel(typed, "");
  driver.settle();
  EXPECT_FALSE(loadingShown());
  login.releaseHeld();
  ASSERT_TRUE(waitFor([&] { return loginHeard.count == 1; }));
  ASSERT_TRUE(driver.waitForRest());
  // Only the first login ever reached the server.
  EXPECT_EQ(login.messages(LoginServer::kLoginPath).size(), 1u);
}

TEST_F(UserManagerTest, ThePinIsKeptInTheKeychainAloneAndReplacedByTheNextOne) {
  auto& user = UserManager::sharedUserManager();
  // The second save replaces the first pin.
  user.saveDesPinWithPIN("pin_one");
  user.saveDesPinWithPIN("pin_two");
  EXPECT_EQ(user.getUserEnPin(), "pin_two");
  // The statistics library reads the same keychain value.
  EXPECT_EQ(QTAUtils::getUserPin(), "pin_two") << "the statistics library reads the same pin";
  user.saveDesPinWithPIN("");
  EXPECT_EQ(user.getUserEnPin(), "pin_two") << "an empty pin writes nothing";
  // The pin is not also written to user defaults.
  EXPECT_EQ(sys::UserDefaults::standardUserDefaults().stringForKey("kUserEnPin"), std::nullopt);
  user.removeUseEnPin();
  EXPECT_EQ(user.getUserEnPin(), std::nullopt);
  EXPECT_EQ(QTAUtils::getUserPin(), std::nullopt);
}

TEST_F(UserManagerTest, RememberedNamesAreNonEmptyTextsAndPasswordsNeedBothParts) {
  auto& user = UserManager::sharedUserManager();
  user.setRememberedUserName("pin_alice");
  EXPECT_EQ(user.rememberedUserName(), "pin_alice");
  // An empty name reads back as none.
  user.setRememberedUserName("");
  EXPECT_EQ(user.rememberedUserName(), std::nullopt);
  user.setRememberedUserName(std::nullopt);
  // Setting nullopt removes the key from user defaults.
  EXPECT_EQ(sys::UserDefaults::standardUserDefaults().stringForKey("rememberedUserName"), std::nullopt);

  // storeUserName refuses when either the name or the digest is empty. A second store under the
  // same name updates the existing item.
  EXPECT_FALSE(user.storeUserName("alice", ""));
  EXPECT_FALSE(user.storeUserName("", "digest"));
  EXPECT_TRUE(user.storeUserName("alice", "digest"));
  EXPECT_TRUE(user.storeUserName("alice", "digest2")) << "an existing item is updated";
  EXPECT_EQ(rememberedLoginPassword("alice"), "digest2");
}

TEST_F(UserManagerTest, CheckLoginLogsInAgainOrRenewsAsTheStoredTicketNeeds) {
  struct Case {
    const char* name;
    int ageSeconds;
    // 50 is a renewal and 38 a full login, sent for a ticket that has expired.
    int serviceType;  // 0: nothing sent
  };
  const Case cases[] = {{"fresh", 10, 0}, {"due for renewal", 4000, 50}, {"expired", 90000, 38}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh singletons for each case, so no session carries over from the previous case.
    sys::resetSingletonsForTesting();
    login.acceptNewSequence();
    store({c.name, true, true, c.ageSeconds, true, false});
    // The count is taken first, so only this case's message is checked.
    const size_t before = login.messages(LoginServer::kLoginPath).size();
    UserManager::sharedUserManager().checkLogin();
    if (c.serviceType == 0) {
      ASSERT_TRUE(driver.waitForRest());
      EXPECT_EQ(login.messages(LoginServer::kLoginPath).size(), before);
    } else {
      ASSERT_TRUE(login.waitForMessages(LoginServer::kLoginPath, before + 1));
      EXPECT_EQ(login.messages(LoginServer::kLoginPath).back().serviceType(), c.serviceType);
      ASSERT_TRUE(driver.waitForRest());
    }
  }
}

}  // namespace
}  // namespace mirevo
