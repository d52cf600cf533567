/*
 * Drives the application's login client end to end against a loopback login server, with a fresh
 * server for every fixture test. Each test calls startClient to make a new VQLoginClientService
 * and hook a LoginEvents recorder to its delegates. It then calls client operations and runs the
 * main loop until the recorder holds the expected number of events. Finally it checks three
 * things: the event texts, what VQLoginKeychainStore and the client now hold, and the messages the
 * server recorded per path. TearDown drains the global dispatch queue, then requires that the
 * server noted no problems and that no recorded log line holds the password, pin or current
 * ticket.
 */
#include <gtest/gtest.h>

#include "loginlib/VQLoginClientService.h"
#include "loginlib/VQLoginKeychainStore.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/Keychain.h"
#include "platform/sys/Log.h"
#include "platform/sys/Settings.h"
#include "platform/sys/UserDefaults.h"
#include "tests/gateway/LoginServer.h"
#include "tests/gateway/ReplyHolds.h"
#include "tests/loginlib/LoginTestSupport.h"
#include "tests/support/LogRecorder.h"

namespace mirevo {
namespace {

using testing::LoginEvents;
using testing::LoginMessage;
using testing::LoginScript;
using testing::LoginServer;

// Lets a test fill a default LoginScript with a one-line lambda and pass the result straight to
// server->script. In this file scripts are keyed by 38 for password logins and by 50 for ticket
// refreshes.
LoginScript scripted(const std::function<void(LoginScript&)>& set) {
  LoginScript script;
  set(script);
  return script;
}

// The login client of the application against the loopback login server,
// over HTTPS with the server's own certificate.
class LoginClientEndToEnd : public ::testing::Test {
 protected:
  // Each test gets its own server and account. useAsLoginServer runs before any client exists,
  // since a client is only made in startClient. The pin given to alice here is the pin whose
  // issued ticket the tests later compare against.
  void SetUp() override {
    server = std::make_unique<LoginServer>();
    server->useAsLoginServer();
    server->addAccount("alice", "s3cret", "pin_alice");
  }
  void TearDown() override {
    // Draining first lets reports and other work the client queued reach the server before its
    // problems and the log are inspected.
    sys::DispatchQueue::global().drain();
    EXPECT_EQ(server->problems(), std::vector<std::string>{});
    // Every line written, debug lines included, holds no secret, also once
    // Base64 is undone and each message deciphered with the key it carries.
    const std::vector<std::string> secrets = {"s3cret", "pin_alice", server->ticketFor("pin_alice")};
    // The ticket is read at teardown, so after a refresh it is the newest one. loginMessageCipher
    // lets the check decipher logged login messages with the key each request carries in front of
    // its cipher text before searching them for the secrets.
    EXPECT_EQ(testing::secretsInLog(log.lines(), secrets, {testing::loginMessageCipher()}),
              std::vector<std::string>{});
  }

  void startClient() {
    // Finishes work queued by a previous client, so none of it lands after the server accepts the
    // next sequence or mixes with the new client's events.
    sys::DispatchQueue::global().drain();
    // Called before every new client. The online-report test shows that a second client draws a
    // new sequence number.
    server->acceptNewSequence();
    // Each start builds a separate service, unlike sharedLoginServiceWithCustomInfo at the end of
    // the file.
    client = VQLoginClientService::initWithCustomInfo(testing::applicationCustomInfo());
    // A fresh recorder replaces the old one, so waitFor counts start again from zero after every
    // startClient.
    events = LoginEvents::attachTo(*client);
  }

  // Signs alice in and waits for the login report, so the next step starts clean.
  void signIn() {
    // Empty third and fourth arguments mean no captcha answer and no captcha key; the captcha test
    // passes those in the same places.
    client->loginWithAccount("alice", "s3cret", "", "");
    // waitFor counts every event since startClient, so signIn must be the first event-producing
    // call on this client.
    ASSERT_TRUE(events->waitFor(1));
    ASSERT_EQ(events->last(), "success");
    // The login report follows the success event. Waiting for it keeps a late report out of the
    // next step's report counts.
    ASSERT_TRUE(server->waitForMessages(LoginServer::kLoginReportPath, 1));
  }

  // Declared first, so it is built before the server and client and records the log lines they
  // write during the test.
  testing::LogRecorder log;
  std::unique_ptr<LoginServer> server;
  std::shared_ptr<VQLoginClientService> client;
  std::shared_ptr<LoginEvents> events;
};

TEST_F(LoginClientEndToEnd, PasswordLoginStoresTheTicketAndReportsTheExchange) {
  startClient();
  signIn();

  // The account and password come from the call, while the pin and ticket come from the server's
  // reply.
  EXPECT_EQ(VQLoginKeychainStore::getAccount(), "alice");
  EXPECT_EQ(VQLoginKeychainStore::getPassword(), "s3cret");
  EXPECT_EQ(VQLoginKeychainStore::getPIN(), "pin_alice");
  const std::string issued = server->ticketFor("pin_alice");
  EXPECT_EQ(VQLoginKeychainStore::getA2(), testing::bytesOf(issued));
  // This is the refresh interval that the start-up test passes by advancing the clock 3601
  // seconds.
  EXPECT_EQ(VQLoginKeychainStore::getA2RefreshInterval(), 3600);
  EXPECT_EQ(client->a2Info().pin, "pin_alice");
  EXPECT_EQ(client->account(), "alice");
  // Once the reply has been handled the client no longer blocks requests, unlike the pending state
  // that gives -103 in the failure test.
  EXPECT_FALSE(client->requestBlocked());
  // The password never leaves the keychain stand-in: not in the user defaults.
  EXPECT_EQ(sys::UserDefaults::standardUserDefaults().objectForKey("VQLoginPasswd"), std::nullopt);

  const auto logins = server->messages(LoginServer::kLoginPath);
  ASSERT_EQ(logins.size(), 1u);
  // The login request goes out enciphered, while its report, checked below, does not.
  EXPECT_TRUE(logins[0].enciphered);
  EXPECT_EQ(logins[0].account(), "alice");
  EXPECT_EQ(logins[0].password(), "s3cret");
  EXPECT_EQ(logins[0].guid(), VQLoginKeychainStore::getGUID());
  EXPECT_EQ(logins[0].clientType(), "apple");
  EXPECT_EQ(logins[0].appID, 121);

  const auto reports = server->messages(LoginServer::kLoginReportPath);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].enciphered);
  // The report carries commands 2/6, reply code 0 for the successful login, and the account. It
  // reuses the login's own sequence number.
  EXPECT_EQ(reports[0].mainCmd, 2);
  EXPECT_EQ(reports[0].subCmd, 6);
  EXPECT_EQ(reports[0].replyCode(), 0);
  EXPECT_EQ(reports[0].reportAccount(), "alice");
  EXPECT_EQ(reports[0].seq, logins[0].seq);
}

TEST_F(LoginClientEndToEnd, PictureCaptchaIsShownThenAnsweredWithItsKey) {
  // Set before the client starts, so the very first login is answered with a captcha demand.
  server->requireCaptcha(true);
  startClient();
  client->loginWithAccount("alice", "s3cret", "", "");
  ASSERT_TRUE(events->waitFor(2));
  // The picture event comes before the failure with status 6 and its user message.
  EXPECT_EQ(events->list, (std::vector<std::string>{"picture:cap1", "failed:6:请输入验证码"}));
  EXPECT_FALSE(events->lastPicture.empty());
  // The key of the shown picture stays in the client's request state between attempts.
  EXPECT_EQ(client->tlvInfo().encryptKey, "cap1");

  // A wrong answer sent with the current key gets a new picture, cap2, and status 7. Indexes 2 and
  // 3 are the third and fourth events since startClient.
  client->loginWithAccount("", "", "wrong", events->lastKey);
  ASSERT_TRUE(events->waitFor(4));
  EXPECT_EQ(events->list[2], "picture:cap2");
  EXPECT_EQ(events->list[3], "failed:7:验证码错误");

  // Empty account and password: the ones already in the request state go out.
  client->loginWithAccount("", "", LoginServer::kCaptchaAnswer, events->lastKey);
  // events->lastKey is now cap2, the key of the second picture, and that key is the one the third
  // login sends in field 0x12.
  ASSERT_TRUE(events->waitFor(5));
  EXPECT_EQ(events->last(), "success");
  // A successful login clears the captcha key held in the request state.
  EXPECT_EQ(client->tlvInfo().encryptKey, "");

  const auto logins = server->messages(LoginServer::kLoginPath);
  ASSERT_EQ(logins.size(), 3u);
  // A plain login carries the account/password, device and client fields. The answered login adds
  // field 0x12 with the key and the answer.
  EXPECT_EQ(logins[0].fieldTypes(), (std::vector<int16_t>{0x2, 0x4, 0x8}));
  EXPECT_EQ(logins[2].fieldTypes(), (std::vector<int16_t>{0x2, 0x4, 0x8, 0x12}));
  EXPECT_EQ(logins[2].account(), "alice");
  EXPECT_EQ(logins[2].captchaKey(), "cap2");
  // Each of the three logins, failed or successful, produces a login report.
  ASSERT_TRUE(server->waitForMessages(LoginServer::kLoginReportPath, 3));
}

TEST_F(LoginClientEndToEnd, CaptchaPictureCanBeRefreshed) {
  startClient();
  // Asks for a new picture for key cap0. The reply's new key, cap1, arrives through the
  // refresh-auth-code delegate, not the verification delegate.
  client->refreshAuthCodeWithEncryptKey("cap0");
  ASSERT_TRUE(events->waitFor(1));
  EXPECT_EQ(events->last(), "captcha:cap1");
  // The refresh is sent to the login path as a login message marked as a captcha refresh.
  EXPECT_TRUE(server->messages(LoginServer::kLoginPath).at(0).captchaRefresh());
  // The refresh flag is still set in the request state after the reply.
  EXPECT_TRUE(client->tlvInfo().refreshAuthCode);
  // A picture refresh is reported like a login.
  ASSERT_TRUE(server->waitForMessages(LoginServer::kLoginReportPath, 1));
}

// The road of the application's start-up (`checkSdkAutoLogin`): a stored
// ticket that is due for refresh is refreshed through the library.
TEST_F(LoginClientEndToEnd, StartUpRefreshesAStoredTicketThatIsDue) {
  startClient();
  signIn();
  const std::string firstTicket = server->ticketFor("pin_alice");
  sys::DispatchQueue::global().drain();

  // 3601 seconds passes the 3600-second refresh interval stored at sign-in. The checks below show
  // the ticket is due for refresh but not yet expired.
  sys::RunLoop::main().advance(sys::Seconds(3601));
  startClient();  // the next start of the application
  const auto helper = client->keychainHelper();
  ASSERT_TRUE(helper->existUser());
  ASSERT_TRUE(helper->existA2());
  EXPECT_FALSE(helper->a2Expired());
  ASSERT_TRUE(helper->a2NeedRefresh());
  EXPECT_EQ(client->a2Info().pin, "pin_alice");

  // With an empty ticket and pin, the refresh sends the stored ones, as the pin and a2 checks
  // below show. It uses service type 50.
  client->refreshTGTWithA2({}, {});
  ASSERT_TRUE(events->waitFor(1));
  EXPECT_EQ(events->last(), "refresh-success");
  const auto refresh = server->messages(LoginServer::kLoginPath).back();
  EXPECT_EQ(refresh.serviceType(), 50);
  EXPECT_EQ(refresh.pin(), "pin_alice");
  EXPECT_EQ(refresh.a2(), firstTicket);

  const std::string newTicket = server->ticketFor("pin_alice");
  // The server issued a new ticket for the same pin. The store swaps in the new ticket and keeps
  // the account, password and pin unchanged.
  EXPECT_NE(newTicket, firstTicket);
  EXPECT_EQ(VQLoginKeychainStore::getA2(), testing::bytesOf(newTicket));
  EXPECT_EQ(VQLoginKeychainStore::getAccount(), "alice");
  EXPECT_EQ(VQLoginKeychainStore::getPassword(), "s3cret");
  EXPECT_EQ(VQLoginKeychainStore::getPIN(), "pin_alice");
  // Storing the new ticket restarts the refresh timing, so the ticket is no longer due.
  EXPECT_FALSE(client->keychainHelper()->a2NeedRefresh());
  EXPECT_EQ(client->a2Info().a2, testing::bytesOf(newTicket));
  // Two reports are expected: one for the sign-in and one for the refresh.
  ASSERT_TRUE(server->waitForMessages(LoginServer::kLoginReportPath, 2));
}

TEST_F(LoginClientEndToEnd, CheckLoginJudgesTheStoredTicket) {
  startClient();
  client->checkLogin();
  // With no stored user, checkLogin leaves the status at 0.
  EXPECT_EQ(client->loginStatus(), 0);
  signIn();
  startClient();
  client->checkLogin();
  // A new client that finds a fresh stored ticket sets status 4.
  EXPECT_EQ(client->loginStatus(), 4);

  // 90000 seconds is far past the 3601 seconds of the start-up test. It is enough for the stored
  // ticket to be judged expired.
  sys::RunLoop::main().advance(sys::Seconds(90000));
  startClient();
  client->checkLogin();  // expired: a password login with the stored account starts
  // Status 2 is checked right after checkLogin returns, before the password login it started has
  // been answered.
  EXPECT_EQ(client->loginStatus(), 2);
  ASSERT_TRUE(events->waitFor(1));
  EXPECT_EQ(events->last(), "success");
  EXPECT_EQ(server->messages(LoginServer::kLoginPath).back().account(), "alice");
  // The two reports are for the first sign-in and the login that checkLogin started.
  ASSERT_TRUE(server->waitForMessages(LoginServer::kLoginReportPath, 2));
}

TEST_F(LoginClientEndToEnd, OnlineReportsCarryTheirTypeAndTheClientsSequence) {
  startClient();
  // Three reports are sent back to back, with no waiting in between.
  for (uint8_t type : {1, 2, 3}) client->reportOnlineType(type);
  // Waiting for the server first and then draining leaves no queued work when the message list is
  // read.
  ASSERT_TRUE(server->waitForMessages(LoginServer::kOnlineReportPath, 3));
  sys::DispatchQueue::global().drain();
  const auto reports = server->messages(LoginServer::kOnlineReportPath);
  std::vector<int> types;
  for (const auto& r : reports) {
    types.push_back(r.reportType());
    // Every report from one client carries that client's sequence number.
    EXPECT_EQ(r.seq, reports[0].seq);
    EXPECT_FALSE(r.enciphered);
  }
  // Sorted because only the set of types is checked, not the order in which the server received
  // them.
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3}));
  // Online reports use their own path. They add no login report and call no delegate.
  EXPECT_TRUE(server->messages(LoginServer::kLoginReportPath).empty());
  EXPECT_TRUE(events->list.empty());

  // A new client draws a new sequence number.
  startClient();
  client->reportOnlineType(1);
  // The new client's report is the fourth message on the online-report path.
  ASSERT_TRUE(server->waitForMessages(LoginServer::kOnlineReportPath, 4));
}

TEST_F(LoginClientEndToEnd, LogoutKeepsOnlyTheAccount) {
  startClient();
  signIn();
  const std::string ticket = server->ticketFor("pin_alice");
  // The checks right after the call, made before any waiting, show that logout clears the pin,
  // ticket and token at once.
  client->logout();
  EXPECT_TRUE(client->a2Info().pin.empty());
  EXPECT_FALSE(client->wxqqTokenInfo().has_value());
  EXPECT_TRUE(client->keychainHelper()->existUser());
  EXPECT_FALSE(client->keychainHelper()->existA2());
  // The logout exchange is reported too. Draining afterwards lets the server finish recording
  // before the message list is read.
  ASSERT_TRUE(server->waitForMessages(LoginServer::kLoginReportPath, 2));
  sys::DispatchQueue::global().drain();

  const auto logout = server->messages(LoginServer::kLoginPath).back();
  EXPECT_EQ(logout.serviceType(), 51);
  EXPECT_EQ(logout.pin(), "pin_alice");
  EXPECT_EQ(logout.a2(), ticket);
  // The server received a logout for alice's pin and for no other pin.
  EXPECT_EQ(server->loggedOutPins(), std::set<std::string>{"pin_alice"});
  EXPECT_TRUE(client->tlvInfo().pin.empty());
  EXPECT_TRUE(client->tlvInfo().tgtA2.empty());
  EXPECT_EQ(VQLoginKeychainStore::getAccount(), "alice");
  // Only the account survives in the store. The password is removed, and the A2 is already gone as
  // checked above.
  EXPECT_EQ(VQLoginKeychainStore::getPassword(), std::nullopt);
  EXPECT_TRUE(events->list.size() == 1);  // logout tells no delegate
}

TEST_F(LoginClientEndToEnd, FailuresArriveWithTheLibrarysCodes) {
  startClient();

  // -102: the reply does not echo the sequence number.
  server->script(38, scripted([](auto& s) { s.wrongSeq = true; }));
  client->loginWithAccount("alice", "s3cret", "", "");
  ASSERT_TRUE(events->waitFor(1));
  EXPECT_EQ(events->last(), "error:-102");
  ASSERT_TRUE(server->waitForMessages(LoginServer::kLoginReportPath, 1));
  // A failed exchange is still reported, with reply code 255.
  EXPECT_EQ(server->messages(LoginServer::kLoginReportPath).back().replyCode(), 255);

  // -102: a body that is not a login message.
  server->script(38, scripted([](auto& s) { s.rawBody = "not base64 at all!"; }));
  client->loginWithAccount("alice", "s3cret", "", "");
  ASSERT_TRUE(events->waitFor(2));
  EXPECT_EQ(events->last(), "error:-102");

  // -103: a second login while the first is held by the server.
  testing::ReplyGate held;
  // The server holds its reply to the next login until the gate is opened.
  server->script(38, scripted([&](auto& s) { s.hold = held.waiter(); }));
  client->loginWithAccount("alice", "s3cret", "", "");
  // This second call arrives while the first is pending. Its -103 is checked without running the
  // loop, so it is delivered during the call itself.
  client->loginWithAccount("alice", "s3cret", "", "");
  EXPECT_EQ(events->last(), "error:-103");
  held.open();
  // Four events by now: two -102 errors, the -103, and the held login's success once the gate
  // opens.
  ASSERT_TRUE(events->waitFor(4));
  EXPECT_EQ(events->last(), "success");
  ASSERT_TRUE(server->waitForMessages(LoginServer::kLoginReportPath, 3));
  // Lets the held exchange finish before the login address is changed.
  sys::DispatchQueue::global().drain();

  // -101: nothing listens at the login address (the tcpmux port is never served here).
  sys::Settings::overrideForTesting("LOGIN_SERVER_URL", "https://127.0.0.1:1");
  client->loginWithAccount("alice", "s3cret", "", "");
  ASSERT_TRUE(events->waitFor(5));
  EXPECT_EQ(events->last(), "error:-101");
  ASSERT_TRUE(server->waitForMessages(LoginServer::kLoginReportPath, 4));
  // The report still reaches the loopback server, so reports do not go through the overridden
  // login address. A connection failure is also reported with reply code 255.
  EXPECT_EQ(server->messages(LoginServer::kLoginReportPath).back().replyCode(), 255);

  // -100: no usable address.
  sys::Settings::overrideForTesting("LOGIN_SERVER_URL", "");
  client->loginWithAccount("alice", "s3cret", "", "");
  ASSERT_TRUE(events->waitFor(6));
  EXPECT_EQ(events->last(), "error:-100");

  // Every error event carried the domain VQLogin_applogin, since LoginEvents appends wrong-domain
  // for any other domain.
  for (const auto& e : events->list) EXPECT_EQ(e.find("wrong-domain"), std::string::npos);
}

TEST_F(LoginClientEndToEnd, ServerRefusalsReachTheFailureOperations) {
  startClient();
  // A wrong password gets status 1 with the server's user message, and nothing is stored.
  client->loginWithAccount("alice", "wrong", "", "");
  ASSERT_TRUE(events->waitFor(1));
  EXPECT_EQ(events->last(), "failed:1:账号或密码错误");
  EXPECT_EQ(VQLoginKeychainStore::getAccount(), std::nullopt);

  server->script(38, scripted([](auto& s) {
    s.status = 8;
    s.errorMessage = "稍后再试";
    // Field 0x15 holds a 4-byte big-endian count, as the decoder test reads {0,0,0,30} as 30. Here
    // 0x3c gives 60.
    s.extraFields = {{0x15, std::string("\0\0\0\x3c", 4)}};
  }));
  client->loginWithAccount("alice", "s3cret", "", "");
  ASSERT_TRUE(events->waitFor(2));
  // Status 8 with a limit goes to verificationLimitTime rather than onVerificationFailed.
  EXPECT_EQ(events->last(), "limit:60:稍后再试");

  server->script(50, scripted([](auto& s) {
    s.status = 2;
    s.errorMessage = "登录已失效";
  }));
  // Passes an explicit old ticket and pin instead of stored ones. The scripted status 2 reaches
  // the refresh failure callback together with its message.
  client->refreshTGTWithA2(testing::bytesOf("old"), "pin_x");
  ASSERT_TRUE(events->waitFor(3));
  EXPECT_EQ(events->last(), "refresh-failed:2:登录已失效");
  // The wrong-password login, the limited login and the refresh make three reports.
  ASSERT_TRUE(server->waitForMessages(LoginServer::kLoginReportPath, 3));
}

TEST_F(LoginClientEndToEnd, ACaptchaDemandWithNeitherPictureNorMessageStillEndsTheLogin) {
  startClient();
  // Each of these statuses is scripted with no picture field and no error message.
  for (uint8_t status : {6, 7, 15, 17}) {
    // Names the status in any failure message from this round.
    SCOPED_TRACE(static_cast<int>(status));
    server->script(38, scripted([status](auto& s) { s.status = status; }));
    const size_t before = events->list.size();
    client->loginWithAccount("alice", "s3cret", "", "");
    // The target is taken from the list's size before the call, so each round waits for exactly
    // one more event.
    ASSERT_TRUE(events->waitFor(before + 1));
    // An empty message leaves a trailing colon. The check on last() also shows that no picture
    // event follows the failure.
    EXPECT_EQ(events->last(), "failed:" + std::to_string(status) + ":");
  }
}

TEST_F(LoginClientEndToEnd, SmsPasswordAndPhoneRegistration) {
  startClient();
  // A well-formed number gets a message password valid for 120 seconds.
  client->getMessagePasswordWithPhoneNumber("13800000000");
  ASSERT_TRUE(events->waitFor(1));
  EXPECT_EQ(events->last(), "sms:120");
  // The short number 138 gets the server's limit answer of 60 seconds through its own callback.
  client->getMessagePasswordWithPhoneNumber("138");
  ASSERT_TRUE(events->waitFor(2));
  EXPECT_EQ(events->last(), "sms-limit:60:请求过于频繁");

  // A wrong SMS code fails with status 5 through the registration delegate.
  client->registerWithPhoneNumber("13800000000", "000000");
  ASSERT_TRUE(events->waitFor(3));
  EXPECT_EQ(events->last(), "register-failed:5:短信验证码错误");
  // Registering with the right code stores the phone number as the account and keeps the pin the
  // server issued for it.
  client->registerWithPhoneNumber("13800000000", LoginServer::kSmsCode);
  ASSERT_TRUE(events->waitFor(4));
  EXPECT_EQ(events->last(), "register-success");
  EXPECT_EQ(VQLoginKeychainStore::getAccount(), "13800000000");
  EXPECT_EQ(VQLoginKeychainStore::getPIN(), "p13800000000");
  EXPECT_EQ(client->account(), "13800000000");
  // The SMS code goes out in the message-password field.
  EXPECT_EQ(server->messages(LoginServer::kLoginPath).back().messagePwd(), LoginServer::kSmsCode);
  // All four exchanges, SMS requests and registrations alike, produce login reports.
  ASSERT_TRUE(server->waitForMessages(LoginServer::kLoginReportPath, 4));
}

TEST_F(LoginClientEndToEnd, FirstRunAfterInstallationForgetsAnEarlierLogin) {
  // An account is saved before any client has started, as if left behind by an earlier
  // installation.
  VQLoginKeychainStore::saveAccount("old", "pw", "pin_old", testing::bytesOf("A2"), sys::RunLoop::main().wallNow(), 10, 5);
  const std::string guid = VQLoginKeychainStore::getGUID();
  startClient();
  // The first start drops the stored user and ticket, so neither the store nor the request state
  // holds them.
  EXPECT_FALSE(client->keychainHelper()->existUser());
  EXPECT_TRUE(client->a2Info().a2.empty());
  // The first start writes this marker into user defaults, and later starts find it.
  EXPECT_EQ(sys::UserDefaults::standardUserDefaults().stringForKey("VQLoginFirstRun"), "VQLogin1strun");
  // The device GUID survives the reset, since the request state holds the one read before the
  // start.
  EXPECT_EQ(client->tlvInfo().guid, guid);

  // Saved after the marker exists, this account is loaded into the request state by the next
  // start.
  VQLoginKeychainStore::saveAccount("alice", "pw", "pin", testing::bytesOf("A2"), sys::RunLoop::main().wallNow(), 10, 5);
  startClient();
  EXPECT_TRUE(client->keychainHelper()->existUser());
  EXPECT_EQ(client->tlvInfo().account, "alice");
  EXPECT_EQ(client->tlvInfo().pin, "pin");
}

// Not a fixture test: the shared service is only created and inspected, so no server is needed.
TEST(VQLoginClientService, SharedServiceIsMadeOnceFromTheFirstDescription) {
  auto first = testing::applicationCustomInfo();
  auto second = first;
  second.appID = 7;
  // The first call creates the shared service from its description. The second returns the same
  // object and ignores appID 7.
  const auto a = VQLoginClientService::sharedLoginServiceWithCustomInfo(first);
  const auto b = VQLoginClientService::sharedLoginServiceWithCustomInfo(second);
  EXPECT_EQ(a, b);
  EXPECT_EQ(b->tlvInfo().appID, 121);
}

}  // namespace
}  // namespace mirevo
