/*
 * Exercises ZIZozo, the push-registration client, against a loopback push server: token
 * registration with its one-time log-in, the tag and start/stop operations, reply decoding, and
 * turning a notification into an alert. Each call gets completion and failure callbacks that fill
 * an Outcome, and the main run loop runs until one of them fires. The client's kept state is read
 * back from standard user defaults under zrploged, zrpopenudid, zrpdevicetoken and StopedPush.
 * TearDown drains the global queue and then checks that the recorded log never contains the token
 * text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/sys/DispatchQueue.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/UserDefaults.h"
#include "statistics/QZQTA/QTA/QTAUtils.h"
#include "statistics/ZIZozo.h"
#include "tests/gateway/PushServer.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/Waits.h"

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;

const std::vector<uint8_t> kToken = {0x0A, 0xFF, 0x12, 0x34};
// kToken as lower-case hex, two digits per byte: 0x0A, 0xFF, 0x12, 0x34 give "0aff1234".
constexpr const char* kTokenText = "0aff1234";
constexpr const char* kAppId = "mrv-app-1";

sys::UserDefaults& defaults() { return sys::UserDefaults::standardUserDefaults(); }

// What one call's callbacks received.
struct Outcome {
  std::optional<std::string> reply;
  std::optional<sys::Error> error;
  // Done as soon as either callback has fired.
  bool done() const { return reply || error; }
};

class ZIZozoTest : public ::testing::Test {
 protected:
  void SetUp() override { push.useAsPushService(); }
  void TearDown() override {
    // Draining first lets log lines from late work be recorded before they are searched for the
    // token.
    sys::DispatchQueue::global().drain();
    EXPECT_EQ(secretsInLog(log.lines(), {kTokenText}), std::vector<std::string>{}) << "the push token is a secret";
  }

  Outcome registerToken(const std::vector<uint8_t>& token = kToken) {
    Outcome outcome;
    ZIZozo::ZRPRegisterToServer(
        token, kAppId, [&](const std::string& reply) { outcome.reply = reply; },
        [&](const sys::Error& error) { outcome.error = error; });
    // The callbacks are delivered through the main run loop, so it is run until one of them fires,
    // for at most 30 s.
    EXPECT_TRUE(sys::RunLoop::main().runUntil([&] { return outcome.done(); }, 30s));
    return outcome;
  }

  // Lets the replies of every request sent so far arrive.
  void answered(size_t requests) {
    // First the server must have seen `requests` calls, then their replies must have been handled
    // by the client.
    ASSERT_TRUE(push.waitForCalls(requests));
    ASSERT_TRUE(waitForReplies());
  }

  LogRecorder log;
  PushServer push;
};

TEST(ZIZozoToken, TokenTextIsLowerCaseHexadecimal) {
  EXPECT_EQ(ZIZozo::tokenText({0x0A, 0xFF}), "0aff");
  EXPECT_EQ(ZIZozo::tokenText({}), "");
}

TEST_F(ZIZozoTest, FreshInstallationLogsInAndRegisters) {
  const auto outcome = registerToken();
  EXPECT_EQ(outcome.reply, "success");
  // A fresh installation sends two calls, LOGN and then REG.
  answered(2);
  const auto logins = push.calls("LOGN");
  const auto registrations = push.calls("REG");
  ASSERT_EQ(logins.size(), 1u);
  ASSERT_EQ(registrations.size(), 1u);
  const std::string udid = QTAUtils::getSharedDeviceId();
  EXPECT_EQ(logins[0].value("aid"), kAppId);
  EXPECT_EQ(logins[0].value("udid"), udid);
  EXPECT_EQ(registrations[0].value("ct"), kTokenText);
  EXPECT_EQ(registrations[0].value("aid"), kAppId);
  EXPECT_EQ(registrations[0].value("udid"), udid);
  for (const auto& call : push.calls()) EXPECT_TRUE(call.problems.empty()) << ::testing::PrintToString(call.problems);

  EXPECT_TRUE(defaults().boolForKey("zrploged"));
  EXPECT_EQ(defaults().stringForKey("zrpopenudid"), udid);
  EXPECT_EQ(defaults().stringForKey("zrpdevicetoken"), kTokenText);
  EXPECT_EQ(ZIZozo::GetAppId(), kAppId);
}

TEST_F(ZIZozoTest, SameTokenIsNotSentAgain) {
  registerToken();
  answered(2);
  push.clearCalls();
  const auto outcome = registerToken();
  // A token equal to the stored one is answered locally with this message, and nothing is sent.
  EXPECT_EQ(outcome.reply, "以前已经注册过了");
  ASSERT_TRUE(waitForReplies());
  EXPECT_TRUE(push.calls().empty());
}

TEST_F(ZIZozoTest, RegistrationAnswerDecidesWhetherTheTokenIsKept) {
  struct Case {
    const char* answer;
    bool kept;
  };
  // Only the duplicate-key answer keeps the token besides exact "success"; the expectation for
  // "Success" shows that the match is case-sensitive.
  const Case cases[] = {{"E11000 duplicate key", true}, {"error: busy", false}, {"Success", false}};
  for (const auto& c : cases) {
    // Removing the stored token makes each round send a REG request again.
    defaults().removeObjectForKey("zrpdevicetoken");
    push.answerText("REG", c.answer);
    const auto outcome = registerToken();
    EXPECT_EQ(outcome.reply, c.answer) << "the completion hears every answer";
    EXPECT_EQ(defaults().stringForKey("zrpdevicetoken").has_value(), c.kept) << c.answer;
  }
}

TEST_F(ZIZozoTest, FailedLoginIsTriedAgainAtTheNextRegistration) {
  // The log-in is refused, so neither zrploged nor zrpopenudid may be stored.
  push.answerText("LOGN", "not now");
  registerToken();
  answered(2);
  EXPECT_FALSE(defaults().boolForKey("zrploged"));
  EXPECT_FALSE(defaults().stringForKey("zrpopenudid"));

  push.answerText("LOGN", "success");
  push.clearCalls();
  // New tokens make REG go again each time; LOGN goes only while no log-in has been confirmed.
  registerToken({0x01});
  answered(2);
  EXPECT_EQ(push.calls("LOGN").size(), 1u);
  EXPECT_TRUE(defaults().boolForKey("zrploged"));

  push.clearCalls();
  registerToken({0x02});
  answered(1);
  EXPECT_TRUE(push.calls("LOGN").empty()) << "a confirmed log-in happens once";
}

TEST_F(ZIZozoTest, RegistrationFailuresReachTheFailureCallback) {
  // A 503 reply should reach the failure callback in the ZRP domain with the HTTP status as its
  // code.
  push.answerText("REG", "down", 503);
  auto outcome = registerToken();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->domain, kZRPErrorDomain);
  EXPECT_EQ(outcome.error->code, 503);
  EXPECT_FALSE(defaults().stringForKey("zrpdevicetoken"));

  // With the server stopped, the failure comes from the HTTP layer instead.
  push.stop();
  outcome = registerToken();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->domain, sys::kHttpErrorDomain);
}

TEST_F(ZIZozoTest, EveryOperationTravelsEndToEnd) {
  registerToken();
  // Registration stores the token that every operation below must carry as ct.
  answered(2);

  struct Step {
    const char* operation;
    std::function<void(ZIZozo::CompletedBlock, ZIZozo::FailureBlock)> call;
  };
  const Json tags = Json::array({"north", "vip"});
  const Step steps[] = {
      {"ATAG", [&](auto done, auto fail) { ZIZozo::ZRPAddTag(tags, kAppId, done, fail); }},
      {"RTAG", [&](auto done, auto fail) { ZIZozo::ZRPRemoveTag(tags, kAppId, done, fail); }},
      {"STOP", [](auto done, auto fail) { ZIZozo::ZRPStopPushWithCompeletedBlock(done, fail); }},
      {"START", [](auto done, auto fail) { ZIZozo::ZRPStartPushWithCompeletedBlock(done, fail); }},
  };
  for (const auto& step : steps) {
    push.clearCalls();
    Outcome outcome;
    step.call([&](const std::string& reply) { outcome.reply = reply; },
              [&](const sys::Error& error) { outcome.error = error; });
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return outcome.done(); }, 30s)) << step.operation;
    EXPECT_EQ(outcome.reply, "success") << step.operation;
    const auto calls = push.calls();
    ASSERT_EQ(calls.size(), 1u) << step.operation;
    EXPECT_EQ(calls[0].operation, step.operation);
    EXPECT_TRUE(calls[0].problems.empty()) << step.operation << ::testing::PrintToString(calls[0].problems);
    EXPECT_EQ(calls[0].value("ct"), kTokenText) << step.operation;
    EXPECT_EQ(calls[0].value("aid"), kAppId) << step.operation;
    if (std::string(step.operation).ends_with("TAG")) {
      EXPECT_EQ((*calls[0].body)["tags"], tags) << "tags travel as the caller gave them";
    }
  }
}

// After registration push counts as started. A stop answered with anything but "success" sends its
// request but neither calls back nor changes the state.
TEST_F(ZIZozoTest, StopAndRestartMoveOnlyOnSuccessAndOnlyFromTheRightState) {
  registerToken();
  answered(2);
  int completions = 0;
  const auto done = [&](const std::string&) { ++completions; };
  push.clearCalls();

  ZIZozo::ZRPStartPushWithCompeletedBlock(done, nullptr);  // already started: nothing
  push.answerText("STOP", "later");
  ZIZozo::ZRPStopPushWithCompeletedBlock(done, nullptr);  // refused: no callback, no change
  answered(1);
  EXPECT_EQ(push.calls().size(), 1u);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(ZIZozo::isStartedPush());

  push.answerText("STOP", "success");
  ZIZozo::ZRPStopPushWithCompeletedBlock(done, nullptr);
  ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return completions == 1; }, 30s));
  EXPECT_FALSE(ZIZozo::isStartedPush());
  EXPECT_EQ(defaults().stringForKey("StopedPush"), "YES");

  ZIZozo::ZRPStopPushWithCompeletedBlock(done, nullptr);  // already stopped: nothing
  ASSERT_TRUE(waitForReplies());
  // The first refused stop and the successful one make two; the third stop sent nothing.
  EXPECT_EQ(push.calls("STOP").size(), 2u);
}

TEST_F(ZIZozoTest, TagsNeedAToken) {
  bool called = false;
  // No token was registered in this test, so the call sends nothing and calls back nothing.
  ZIZozo::ZRPAddTag(Json::array({"x"}), kAppId, [&](const std::string&) { called = true; }, nullptr);
  ASSERT_TRUE(waitForReplies());
  EXPECT_FALSE(called);
  EXPECT_TRUE(push.calls().empty());
}

TEST(ZIZozoReply, ReplyIsReadInItsNamedCharsetElseLatin1) {
  // Without a content type, the bytes are read as Latin-1.
  EXPECT_EQ(ZIZozo::replyText("success", std::nullopt), "success");
  EXPECT_EQ(ZIZozo::replyText("caf\xE9", std::string("text/plain")), "café");
  EXPECT_EQ(ZIZozo::replyText("caf\xC3\xA9", std::string("text/plain; charset=UTF-8")), "café");
  EXPECT_EQ(ZIZozo::replyText("\xD6\xD0", std::string("text/plain; charset=\"gbk\"")), "中");
  EXPECT_EQ(ZIZozo::replyText("caf\xE9", std::string("text/plain; charset=utf-8")), "café")
      << "bytes the named charset cannot hold fall back to Latin-1";
}

TEST(ZIZozoAlert, NotificationBecomesAnAlertWithOneButton) {
  std::optional<ZRPAlert> shown;
  ZIZozo::setAlertPresenter([&](const ZRPAlert& alert) { shown = alert; });
  ZIZozo::ZRPAlertRemoteNotification(Json{{"title", "订单"}, {"aps", Json{{"alert", "已发货"}}}});
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->title, "订单");
  EXPECT_EQ(shown->message, "已发货");
  EXPECT_EQ(shown->buttonTitle, "确定");
  // A payload that is not an object gives an empty title.
  ZIZozo::ZRPAlertRemoteNotification(Json::array());
  EXPECT_EQ(shown->title, "");
}

}  // namespace
}  // namespace mirevo::testing
