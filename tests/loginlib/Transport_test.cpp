/*
 * Tests drive the login client against a scripted HTTP server and check what crosses the wire.
 * SetUp installs a fresh ScriptedHttpClient, points the three address settings at test hosts and
 * attaches LoginEvents to record delegate calls. Each test scripts replies through answer, which
 * opens every request with open: report URLs carry plain Base64 messages, while other requests
 * carry a 16-byte key and then a TEA-enciphered message, whose reply encipheredReply enciphers
 * with that same key. Assertions read header values at fixed byte offsets and typed fields after
 * the 31-byte header through fieldValue and reportedOutcome. Tests spin the main run loop and
 * drain the global dispatch queue so that reports and delegate calls have finished before anything
 * is checked.
 */
#include <gtest/gtest.h>

#include "loginlib/VQLoginBase64.h"
#include "loginlib/VQLoginClientService.h"
#include "loginlib/VQLoginKeychainStore.h"
#include "loginlib/VQLoginRequestCryptor.h"
#include "loginlib/VQLoginServices.h"
#include "loginlib/VQLoginTea.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/Settings.h"
#include "platform/sys/UserDefaults.h"
#include "tests/loginlib/LoginTestSupport.h"

namespace mirevo {
namespace {

using testing::LoginEvents;
using testing::okBody;
using testing::ReplyMessage;
using testing::ScriptedHttpClient;

// What the scripted server saw of one request.
struct Seen {
  // True only for command requests; report requests are not enciphered and leave it false.
  bool enciphered = false;
  // The 16 bytes that precede the cipher text in a command body; encipheredReply reuses them, and
  // they stay empty for reports.
  std::string key;
  // The deciphered command, or the decoded report, starting with its header.
  VQLoginBytes message;
  // The sequence number is the 32-bit value at offset 14; a message too short for it yields 0.
  // Replies must echo it, since a mismatch makes the client fail with -102.
  int32_t seq() const { return VQLoginByteBuffer(message).popInt32AtLoc(14).value_or(0); }
  // Folds the 16-bit values at offsets 22 and 24 into main*16+sub; for example, main 2 and sub 6
  // give 38, the login command in the factory table below.
  int serviceType() const {
    VQLoginByteBuffer b(message);
    return b.popInt16AtLoc(22).value_or(0) * 16 + b.popInt16AtLoc(24).value_or(0);
  }
};

// Turns a request body back into the message the client built, choosing plain or enciphered
// handling by URL.
Seen open(const sys::HttpRequest& request) {
  Seen seen;
  const VQLoginBytes decoded = VQLoginBase64::dataFromBase64String(request.body, kVQLoginBase64MessageFlags);
  // Both login_report and online_report end this way, so both are read as plain Base64.
  const bool isReport = request.url.ends_with("_report");
  if (isReport) {
    seen.message = decoded;
    return seen;
  }
  seen.enciphered = true;
  seen.key.assign(decoded.begin(), decoded.begin() + 16);
  // The output is sized to the whole decoded body as an upper bound; n passes that capacity in and
  // comes back as the real length, which the resize below keeps.
  VQLoginBytes out(decoded.size());
  uint32_t n = static_cast<uint32_t>(out.size());
  tea_decrypt_message(decoded.data() + 16, static_cast<uint32_t>(decoded.size() - 16),
                      reinterpret_cast<const uint8_t*>(seen.key.data()), out.data(), &n);
  out.resize(n);
  seen.message = out;
  return seen;
}

// The reply carries no key prefix, unlike a request; its buffer is sized to the padded length
// because the cipher text is padded.
std::string encipheredReply(const Seen& seen, const VQLoginBytes& reply) {
  VQLoginBytes cipher(tea_padded_length(static_cast<uint32_t>(reply.size())));
  uint32_t n = 0;
  tea_encrypt_message(reply.data(), static_cast<uint32_t>(reply.size()),
                      reinterpret_cast<const uint8_t*>(seen.key.data()), cipher.data(), &n);
  return VQLoginBase64::base64StringFromData(cipher, kVQLoginBase64MessageFlags);
}

// The value of the first field of that type in a message.
VQLoginBytes fieldValue(const Seen& seen, int16_t wanted) {
  // Fields follow the 31-byte header as a 16-bit type, a 16-bit length and the value. A type-0x14
  // field with a one-byte value fills offsets 31 to 35, so the next field starts at 36.
  const VQLoginByteBuffer b(seen.message);
  size_t at = 31;
  while (at + 4 <= b.getLength()) {
    const int16_t type = *b.popInt16AtLoc(at);
    // Going through uint16_t keeps lengths above 32767 from turning negative before they widen to
    // size_t.
    const auto length = static_cast<size_t>(static_cast<uint16_t>(*b.popInt16AtLoc(at + 2)));
    // Only the first matching field is returned; a value cut short by the message end gives empty
    // bytes.
    if (type == wanted) return b.popDataAtLoc(at + 4, length).value_or(VQLoginBytes());
    at += 4 + length;
  }
  return {};
}

// The 0x13 field of a login report: elapsed time and reply code.
std::pair<int32_t, int> reportedOutcome(const Seen& report) {
  // A well-formed outcome is exactly 5 bytes, a 32-bit elapsed time and then one code byte; any
  // other size gives {-1, -1}, so the checks fail visibly.
  const VQLoginByteBuffer value(fieldValue(report, 0x13));
  if (value.getLength() != 5) return {-1, -1};
  return {*value.popInt32AtLoc(0), *value.popByteAtLoc(4)};
}

// Shared fixture: every test gets its own scripted server and client, and the address settings are
// fixed before the client is made.
class LoginTransport : public ::testing::Test {
 protected:
  void SetUp() override {
    http = std::make_shared<ScriptedHttpClient>();
    sys::HttpClient::setSharedForTesting(http);
    sys::Settings::overrideForTesting("LOGIN_SERVER_URL", "https://login.test");
    sys::Settings::overrideForTesting("LOGIN_MONITOR_URL", "https://monitor.test");
    sys::Settings::overrideForTesting("LOGIN_DEVELOP_URL", "http://dev.test:8080");
    // The test with the empty server address overrides the setting after this point and still sees
    // it take effect, so the address is read when a request is built.
    client = VQLoginClientService::initWithCustomInfo(testing::applicationCustomInfo());
    events = LoginEvents::attachTo(*client);
  }
  // Draining here lets queued work finish while http, client and events still exist.
  void TearDown() override { sys::DispatchQueue::global().drain(); }

  // Answers commands with `status` (or what `reply` makes) and reports with an empty status-0 reply.
  void answer(std::function<std::optional<sys::HttpResult>(const Seen&)> reply) {
    // The responder runs for every request, commands and reports alike.
    http->respond([reply](const sys::HttpRequest& request) -> sys::HttpResult {
      const Seen seen = open(request);
      if (!seen.enciphered) {
        // Reports get an unenciphered status-0 reply that echoes their sequence number.
        return okBody(VQLoginBase64::base64StringFromData(ReplyMessage(0, seen.seq()).bytes(), 2));
      }
      // A callback returning nullopt falls through to the default enciphered status-0 reply.
      if (auto r = reply(seen)) return *r;
      return okBody(encipheredReply(seen, ReplyMessage(0, seen.seq()).bytes()));
    });
  }

  // Opens only requests to /login_report; online reports are left out.
  std::vector<Seen> reports() const {
    std::vector<Seen> out;
    for (const auto& r : http->requests()) {
      if (r.url.ends_with("/login_report")) out.push_back(open(r));
    }
    return out;
  }

  // Spins the main run loop for up to 30 seconds; it returns false on a timeout, so ASSERT_TRUE
  // stops the test.
  bool waitForRequests(size_t n) {
    return sys::RunLoop::main().runUntil([&] { return http->requestCount() >= n; }, sys::Seconds(30));
  }

  std::shared_ptr<ScriptedHttpClient> http;
  std::shared_ptr<VQLoginClientService> client;
  std::shared_ptr<LoginEvents> events;
};

// A login sends its command and then its report, hence the wait for two requests.
TEST_F(LoginTransport, RequestIsAnEncipheredPostWithTheLibrarysHeaders) {
  answer([](const Seen&) { return std::nullopt; });
  client->loginWithAccount("alice", "pw", "", "");
  ASSERT_TRUE(waitForRequests(2));
  const sys::HttpRequest request = http->requests().front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, "https://login.test/applogin_v2");
  EXPECT_EQ(request.timeout, sys::Seconds(15));
  const sys::HttpFields expected = {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"},
                                    {"Content-Length", std::to_string(request.body.size())},
                                    {"User-Agent", "iOS VQLoginSDK 1.0.0"}};
  EXPECT_EQ(request.headers, expected);
  const Seen seen = open(request);
  ASSERT_GE(seen.message.size(), 31u);
  // The first 16-bit header value equals the length of the whole message.
  EXPECT_EQ(VQLoginByteBuffer(seen.message).popInt16AtLoc(0), static_cast<int16_t>(seen.message.size()));
  EXPECT_EQ(seen.serviceType(), 38);
  EXPECT_EQ(http->requests()[1].url, "https://monitor.test/login_report");
}

// Although the reply carries a pin in field 0x10, the wrong sequence number must make it
// unreadable: the event is -102, the report code is 255 and no pin is kept.
TEST_F(LoginTransport, AReplyWithAnotherSequenceNumberIsUnreadable) {
  answer([](const Seen& seen) -> std::optional<sys::HttpResult> {
    return okBody(encipheredReply(seen, ReplyMessage(0, seen.seq() + 1).field(0x10, "pin").bytes()));
  });
  client->loginWithAccount("alice", "pw", "", "");
  ASSERT_TRUE(events->waitFor(1));
  EXPECT_EQ(events->list, std::vector<std::string>{"error:-102"});
  ASSERT_TRUE(waitForRequests(2));
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reportedOutcome(reports()[0]).second, 255);
  EXPECT_TRUE(client->a2Info().pin.empty());
}

// The cases share one client, so each ends by checking that the client is no longer blocked for
// the next.
TEST_F(LoginTransport, OutcomeOfEachExchangeIsReportedWithItsReplyCode) {
  struct Case {
    const char* name;
    std::function<std::optional<sys::HttpResult>(const Seen&)> reply;
    std::string event;
    int reportedCode;
  };
  const std::vector<Case> cases = {
      {"empty body without a transport error", [](const Seen&) { return okBody(""); }, "error:-102", 255},
      {"body that is not a login message", [](const Seen&) { return okBody("<html>502</html>"); }, "error:-102", 255},
      {"time-out", [](const Seen&) { return sys::HttpResult(sys::Error{sys::kHttpErrorDomain, sys::kHttpTimedOut, "timed out"}); },
       "error:-101", 255},
      {"server status 16", [](const Seen& s) { return okBody(encipheredReply(s, ReplyMessage(16, s.seq()).field(0x3, VQLoginBytes{0, 1, 0, 2, 0, 0, 0, 1, 'x'}).bytes())); },
       "failed:16:x", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scripted client empties the request list, so reports() sees only this case's requests.
    http = std::make_shared<ScriptedHttpClient>();
    sys::HttpClient::setSharedForTesting(http);
    events->list.clear();
    answer(c.reply);
    client->loginWithAccount("alice", "pw", "", "");
    ASSERT_TRUE(events->waitFor(1));
    EXPECT_EQ(events->list, std::vector<std::string>{c.event});
    ASSERT_TRUE(waitForRequests(2));
    // Draining lets the report's own exchange finish before the reports are counted.
    sys::DispatchQueue::global().drain();
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reportedOutcome(reports()[0]).second, c.reportedCode);
    EXPECT_FALSE(client->requestBlocked());
  }
}

// A report must not trigger another report, so the count stays 1 even after draining; type 2
// matches the factory row {2, 0, 2}, and field 0x14 carries the online type 3.
TEST_F(LoginTransport, ReportsAreSentAndReadAsPlainBase64WithoutFurtherReports) {
  answer([](const Seen&) { return std::nullopt; });
  client->reportOnlineType(3);
  ASSERT_TRUE(waitForRequests(1));
  sys::DispatchQueue::global().drain();
  ASSERT_EQ(http->requestCount(), 1u);
  const auto request = http->requests()[0];
  EXPECT_EQ(request.url, "https://monitor.test/online_report");
  const Seen seen = open(request);
  EXPECT_EQ(seen.serviceType(), 2);
  EXPECT_EQ(fieldValue(seen, 0x14), testing::bytesOf({3}));
  EXPECT_TRUE(events->list.empty());
}

// 1.2347 s gives 1234 ms by truncation, not 1235; a start of 1e9 still resolves half a second to
// 500; an elapsed time of 1e12 s clamps to INT32_MAX.
TEST(VQLoginServiceBase, ElapsedTimeIsTruncatedToWholeMilliseconds) {
  EXPECT_EQ(VQLoginServiceBase::elapsedMilliseconds(0, 1.2347), 1234);
  EXPECT_EQ(VQLoginServiceBase::elapsedMilliseconds(1e9, 1e9 + 0.5), 500);
  EXPECT_EQ(VQLoginServiceBase::elapsedMilliseconds(0, 1e12), INT32_MAX);
}

TEST(VQLoginServiceBase, ACommandWithoutFieldsSendsItsHeaderAlone) {
  // A command with main 7 and sub 1 and no fields: the message is the 31-byte header, and its
  // length value is 31.
  VQLoginServiceBase bare(std::make_shared<VQLoginSharedTLVInfo>(), 7, 1, 113);
  const VQLoginBytes message = bare.requestData(VQLoginTLVInfo{});
  ASSERT_EQ(message.size(), 31u);
  EXPECT_EQ(VQLoginByteBuffer(message).popInt16AtLoc(0), 31);
  EXPECT_EQ(VQLoginByteBuffer(message).popInt16AtLoc(22), 7);
  EXPECT_EQ(VQLoginByteBuffer(message).popInt16AtLoc(24), 1);
}

// With an empty server address the login fails with -100, sends nothing and does not leave the
// client blocked.
TEST_F(LoginTransport, AnAddressThatCannotBeUsedFailsWithoutAnExchange) {
  sys::Settings::overrideForTesting("LOGIN_SERVER_URL", "");
  answer([](const Seen&) { return std::nullopt; });
  client->loginWithAccount("alice", "pw", "", "");
  ASSERT_TRUE(events->waitFor(1));
  EXPECT_EQ(events->list, std::vector<std::string>{"error:-100"});
  sys::DispatchQueue::global().drain();
  EXPECT_EQ(http->requestCount(), 0u);
  EXPECT_FALSE(client->requestBlocked());
}

// The expected set depends on kVQLoginDevelopSwitchAllowed: either all three requests go to the
// development host or none do. The URLs are sorted because the exchanges may finish in any order.
TEST_F(LoginTransport, DevelopmentSwitchOnlyWorksInDebugBuildsAndNeverReachesRelease) {
  answer([](const Seen&) { return std::nullopt; });
  client->setIsDevelop(true);
  EXPECT_EQ(client->isDevelop(), kVQLoginDevelopSwitchAllowed);
  client->loginWithAccount("alice", "pw", "", "");
  client->reportOnlineType(1);
  ASSERT_TRUE(waitForRequests(3));
  sys::DispatchQueue::global().drain();
  std::vector<std::string> urls;
  for (const auto& r : http->requests()) urls.push_back(r.url);
  std::sort(urls.begin(), urls.end());
  const std::vector<std::string> expected =
      kVQLoginDevelopSwitchAllowed
          ? std::vector<std::string>{"http://dev.test:8080/applogin_v2", "http://dev.test:8080/login_report",
                                     "http://dev.test:8080/online_report"}
          : std::vector<std::string>{"https://login.test/applogin_v2", "https://monitor.test/login_report",
                                     "https://monitor.test/online_report"};
  EXPECT_EQ(urls, expected);
}

TEST_F(LoginTransport, JumpTokenStaysOnHttps) {
  answer([](const Seen& seen) -> std::optional<sys::HttpResult> {
    return okBody(encipheredReply(seen, ReplyMessage(0, seen.seq()).field(0x11, VQLoginBytes{1, 2, 3}).field(0x17, "https://h5").bytes()));
  });
  // The pin must be in place before the request, because the token is built from it.
  client->setTlvInfo([&] {
    auto info = client->tlvInfo();
    info.pin = "ab";
    return info;
  }());
  client->requestJumpToken("https://h5");
  ASSERT_TRUE(events->waitFor(1));
  // The exchange still uses the https server address.
  EXPECT_EQ(http->requests().front().url, "https://login.test/applogin_v2");
  // 2, "ab", 121, 3, 01 02 03 as URL-safe unpadded Base64.
  EXPECT_EQ(events->last(), "jump:AAJhYgB5AAMBAgM:https://h5");
}

// "é" is two UTF-8 bytes, so the pin's length prefix is 2, not one character; then come 121 as 16
// bits, a length of 1 and the value 9.
TEST(VQLoginJumpToken, MeasuresThePinInUtf8Bytes) {
  const std::string token = VQLoginService0x2x9::jumpToken("\xC3\xA9", 121, {9});
  EXPECT_EQ(VQLoginBase64::dataFromBase64String(token), testing::bytesOf({0, 2, 0xC3, 0xA9, 0, 121, 0, 1, 9}));
}

// The responder blocks until release, so the first login stays in flight while the second arrives.
TEST_F(LoginTransport, ABusyClientRefusesAtOnceAndKeepsTheFirstInputs) {
  std::atomic<bool> release{false};
  answer([&](const Seen&) -> std::optional<sys::HttpResult> {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return std::nullopt;
  });
  client->loginWithAccount("alice", "pw", "ans", "key1");
  client->loginWithAccount("bob", "pw2", "other", "key2");
  ASSERT_EQ(events->list, std::vector<std::string>{"error:-103"});  // before the entry point returned
  const VQLoginTLVInfo state = client->tlvInfo();
  EXPECT_EQ(state.account, "alice");
  EXPECT_EQ(state.password, "pw");
  EXPECT_EQ(state.authCode, "ans");
  EXPECT_EQ(state.encryptKey, "key1");
  client->refreshRegisterAuthCodeWithEncryptKey("k");  // refused through the login captcha delegate
  EXPECT_EQ(events->last(), "captcha-error:-103");
  release = true;
  // Three events are expected: the refusal, the captcha refusal and the first login's success.
  ASSERT_TRUE(events->waitFor(3));
  EXPECT_EQ(events->last(), "success");
}

// Only the login command (type 38) is held; the logout's exchanges pass straight through.
TEST_F(LoginTransport, LogoutDoesNotFreeTheClientUnderARunningLogin) {
  std::atomic<bool> releaseLogin{false};
  answer([&](const Seen& seen) -> std::optional<sys::HttpResult> {
    if (seen.serviceType() == 38) {
      while (!releaseLogin) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
  });
  client->loginWithAccount("alice", "pw", "", "");
  client->logout();
  // The logout exchange and its report finish while the login still waits.
  ASSERT_TRUE(sys::RunLoop::main().runUntil(
      [&] {
        size_t done = 0;
        for (const auto& r : http->requests()) done += r.url.ends_with("/login_report") ? 1 : 0;
        return done >= 1;
      },
      sys::Seconds(30)));
  // The login still holds the client, so the logout did not release it.
  EXPECT_TRUE(client->requestBlocked());
  client->loginWithAccount("bob", "pw", "", "");
  EXPECT_EQ(events->last(), "error:-103");
  releaseLogin = true;
  ASSERT_TRUE(events->waitFor(2));
  // Releasing the login clears the block.
  EXPECT_FALSE(client->requestBlocked());
}

// The server holds the login for 120 ms and answers status 18; with no 0x3 field the delegate gets
// an empty message.
TEST_F(LoginTransport, AReportCarriesItsOwnCommandsElapsedTimeAndCode) {
  answer([](const Seen& seen) -> std::optional<sys::HttpResult> {
    if (seen.serviceType() == 38) {
      std::this_thread::sleep_for(std::chrono::milliseconds(120));
      return okBody(encipheredReply(seen, ReplyMessage(18, seen.seq()).bytes()));
    }
    return std::nullopt;
  });
  const auto started = std::chrono::steady_clock::now();
  client->loginWithAccount("alice", "pw", "", "");
  ASSERT_TRUE(events->waitFor(1));
  const auto ended = std::chrono::steady_clock::now();
  ASSERT_TRUE(waitForRequests(2));
  sys::DispatchQueue::global().drain();
  const auto [elapsed, code] = reportedOutcome(reports().at(0));
  EXPECT_GE(elapsed, 120);
  // Its own command's time: within the span the test saw it run, however
  // long a busy machine made that.
  EXPECT_LE(elapsed, std::chrono::duration_cast<std::chrono::milliseconds>(ended - started).count());
  EXPECT_EQ(code, 18);
  EXPECT_EQ(events->last(), "too-fast:");
}

// Most rows satisfy main*16+sub, for example 89 = 5*16+9, but 40 shares main 2 and sub 7 with 39,
// so serviceType() is checked on its own.
TEST(VQLoginServiceFactory, MakesEveryCommandWithItsNumbers) {
  auto state = std::make_shared<VQLoginSharedTLVInfo>();
  const std::vector<std::tuple<int, int, int>> cases = {
      {2, 0, 2},  {38, 2, 6}, {39, 2, 7}, {40, 2, 7}, {41, 2, 9}, {50, 3, 2}, {51, 3, 3},
      {65, 4, 1}, {66, 4, 2}, {67, 4, 3}, {68, 4, 4}, {69, 4, 5}, {70, 4, 6}, {71, 4, 7},
      {72, 4, 8}, {81, 5, 1}, {84, 5, 4}, {87, 5, 7}, {88, 5, 8}, {89, 5, 9}};
  for (auto [type, main, sub] : cases) {
    auto command = VQLoginServiceFactory::serviceWithType(type, state);
    ASSERT_TRUE(command) << type;
    EXPECT_EQ(command->mainCmd(), main) << type;
    EXPECT_EQ(command->subCmd(), sub) << type;
    EXPECT_EQ(command->serviceType(), type);
  }
  // Types outside the table give no command.
  for (int type : {0, 1, 3, 37, 42, 52, 64, 73, 82, 90}) EXPECT_FALSE(VQLoginServiceFactory::serviceWithType(type, state)) << type;
  // The login report command reports type 1.
  EXPECT_EQ(VQLoginServiceFactory::loginReportServiceWithTLVInfo(state, 3, 2)->serviceType(), 1);
}

}  // namespace
}  // namespace mirevo

namespace mirevo {
namespace {

using testing::captchaBlock;
using testing::userMessage;

// The token of the WeChat replies below.
VQLoginBytes weChatToken() { return testing::tokenBlock("at", 7200, "rt", "oid", "sc", 5); }

// One row of the status table: how to start the command, the reply status, the fields to add and
// the delegate calls expected.
struct StatusCase {
  const char* name;
  std::function<void(VQLoginClientService&)> start;
  uint8_t status;
  std::function<void(ReplyMessage&)> fields;
  std::vector<std::string> events;
};

// The cases run in order on one client, and state carried across them is checked after the loop.
TEST_F(LoginTransport, EachCommandTurnsTheReplyStatusIntoItsDelegateCall) {
  const VQLoginBytes picture = {0x89, 'P'};
  const std::vector<StatusCase> cases = {
      {"captcha demanded without a picture", [](auto& c) { c.loginWithAccount("a", "p", "", ""); }, 6,
       [](auto& r) { r.field(0xf, captchaBlock("k6", {})).field(0x3, userMessage("需要验证码")); }, {"failed:6:需要验证码"}},
      {"status 15 is a captcha demand", [](auto& c) { c.loginWithAccount("a", "p", "", ""); }, 15,
       [&](auto& r) { r.field(0xf, captchaBlock("k15", picture)); }, {"picture:k15"}},
      {"status 17 is a captcha demand for the login", [](auto& c) { c.loginWithAccount("a", "p", "", ""); }, 17,
       [&](auto& r) { r.field(0xf, captchaBlock("k17", picture)).field(0x3, userMessage("m")); }, {"picture:k17", "failed:17:m"}},
      {"status 16 is a plain failure", [](auto& c) { c.loginWithAccount("a", "p", "", ""); }, 16,
       [](auto& r) { r.field(0x3, userMessage("x")); }, {"failed:16:x"}},
      {"status 17 is too fast for a new picture", [](auto& c) { c.refreshAuthCodeWithEncryptKey("k"); }, 17,
       [](auto& r) { r.field(0x3, userMessage("慢")); }, {"captcha-too-fast:慢"}},
      {"status 18 is too fast for the login", [](auto& c) { c.loginWithAccount("a", "p", "", ""); }, 18,
       [](auto& r) { r.field(0x3, userMessage("慢")); }, {"too-fast:慢"}},
      {"a new picture without a picture calls nothing", [](auto& c) { c.refreshAuthCodeWithEncryptKey("k"); }, 0,
       [](auto& r) { r.field(0xf, captchaBlock("k0", {})); }, {}},
      {"no captcha needed calls nothing", [](auto& c) { c.needAuthCode(); }, 0, [](auto&) {}, {}},
      {"a captcha is needed", [](auto& c) { c.needAuthCode(); }, 3, [&](auto& r) { r.field(0xf, captchaBlock("k3", picture)); },
       {"need-captcha:k3"}},
      {"WeChat token kept on status 34", [](auto& c) { c.wxLoginWithCode("code"); }, 34,
       [](auto& r) { r.field(0x1d, weChatToken()).field(0x3, userMessage("绑定")); }, {"wx-failed:34:绑定"}},
      {"maker-account WeChat bind on status 37", [](auto& c) { c.qzwxLoginWithCode("code"); }, 37,
       [](auto& r) { r.field(0x11, "tok").field(0x1e, "https://bind"); }, {"qzwx-bind:tok:https://bind"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Draining before clearing keeps late delegate calls from the previous case out of this case's
    // list.
    sys::DispatchQueue::global().drain();
    events->list.clear();
    // Capturing c by reference is valid because the loop variable outlives this case's exchanges.
    answer([&c](const Seen& seen) -> std::optional<sys::HttpResult> {
      ReplyMessage reply(c.status, seen.seq());
      c.fields(reply);
      return okBody(encipheredReply(seen, reply.bytes()));
    });
    c.start(*client);
    // The reply's report is the last thing an exchange does; then every delegate call is queued.
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return !client->requestBlocked(); }, sys::Seconds(30)));
    sys::DispatchQueue::global().drain();
    sys::RunLoop::main().runUntilIdle();
    EXPECT_EQ(events->list, c.events);
  }
  // The login's captcha answers kept the last key for the next try.
  EXPECT_EQ(client->tlvInfo().encryptKey, "k3");
  // The WeChat token of the refused login went to the keychain only; the bind stored nothing more.
  EXPECT_EQ(VQLoginKeychainStore::getAccessToken(), "at");
  EXPECT_EQ(VQLoginKeychainStore::getOpenID(), "oid");
  // The client's own token info stays empty; only the keychain kept the token.
  EXPECT_TRUE(client->wxqqTokenInfo()->accessToken.empty());
  EXPECT_EQ(VQLoginKeychainStore::getPIN(), std::nullopt);
}

// The 0x21 field holds a 2-byte length, the text "{}" and a trailing 6, which the delegate reports
// as "{}:6".
TEST_F(LoginTransport, WeChatLoginSuccessKeepsTicketAndTokenButNoAccount) {
  answer([](const Seen& seen) -> std::optional<sys::HttpResult> {
    return okBody(encipheredReply(seen, ReplyMessage(0, seen.seq())
                                            .field(0x10, "wxpin")
                                            .field(0xa, testing::bytesOf({0xA2}))
                                            .field(0x1d, weChatToken())
                                            .field(0x21, VQLoginBytes{0, 2, '{', '}', 6})
                                            .bytes()));
  });
  client->wxLoginWithCode("code");
  ASSERT_TRUE(events->waitFor(1));
  EXPECT_EQ(events->last(), "wx-success:{}:6");
  EXPECT_EQ(client->wxqqTokenInfo()->openID, "oid");
  EXPECT_EQ(client->wxqqTokenInfo()->expireTime, 7200);
  EXPECT_EQ(client->a2Info().pin, "wxpin");
  EXPECT_EQ(client->account(), "");
  // The pin from the WeChat reply is kept both on the client and in the keychain, while the
  // account stays empty.
  EXPECT_EQ(VQLoginKeychainStore::getPIN(), "wxpin");
  EXPECT_EQ(VQLoginKeychainStore::getScope(), "sc");
}

}  // namespace
}  // namespace mirevo
