/*
 * Tests SecurityManager's key exchange against the loopback test gateway. Three calls, loginTalk,
 * security and moduleEncrypt, in that order, leave a session key and a function mode table, and an
 * enciphered function then travels under that key both ways. Each failure case scripts one gateway
 * reply and checks the end callback, its error and which later calls were never made. The mode
 * tests set the table they read through the shared manager, and the envelope key test checks only
 * length, padding and that two keys differ.
 */
#include "Common/NetworkCommon/SecurityManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/Keychain.h"
#include "tests/Common/NetworkCommon/DelegateLayerFixture.h"

namespace mirevo::testing {
namespace {

using ::testing::IsEmpty;

// The exchange against the loopback gateway, which answers with its own
// RSA key and DES session key.
class KeyExchange : public DelegateLayerTest {
 public:
  static SecurityManager& security() { return SecurityManager::sharedSecurityManager(); }

  // Starts an exchange whose end is written down while `target` lives.
  void start() {
    // The callback only appends to ends. Whether it runs at all once target is gone is what the
    // last failure test checks.
    security().startSecurityWithTarget(target, [this](const std::optional<NetworkControllerError>& error) {
      ends.push_back(error);
    });
  }
  // True once at least one end was recorded within the fixture's wait.
  bool ended() { return waitWithClockStanding([&] { return !ends.empty(); }); }

  // Resetting this pointer is how a test makes the target go away before the exchange ends.
  std::shared_ptr<int> target = std::make_shared<int>(0);
  std::vector<std::optional<NetworkControllerError>> ends;
};

// A clean run ends once with no error and leaves the manager holding the gateway's envelope key,
// session key and module table. The gateway's RSA key must no longer be in the keychain.
TEST_F(KeyExchange, ThreeStepsLeaveTheGatewaysSessionKeyAndTheModeTable) {
  start();
  ASSERT_TRUE(ended());
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FALSE(ends[0]) << ends[0]->error.message;

  EXPECT_EQ(security().envelopeKey(), gateway.keyExchange().envelopeKey());
  EXPECT_EQ(security().sessionKey(), gateway.keyExchange().sessionKey());
  EXPECT_TRUE(security().sessionKey());
  EXPECT_EQ(security().functionModeles(), GatewayKeyExchange::moduleTable());
  EXPECT_FALSE(sys::Keychain::shared().key(SecurityManager::kPeerKeyTag))
      << "the gateway's key is kept only while the envelope is sealed";

  // Every call must pass the gateway's own checks with no problems, and the operations must come
  // in exactly this order.
  std::vector<std::string> steps;
  for (const auto& call : gateway.calls()) {
    steps.push_back(call.operation);
    EXPECT_THAT(call.problems, IsEmpty()) << call.operation;
  }
  EXPECT_THAT(steps, ::testing::ElementsAre("loginTalk", "security", "moduleEncrypt"));
  // The envelope sealed with the gateway's key goes in loginInfo and must fit one RSA piece, so no
  // '|' may appear.
  const auto loginInfo = gateway.calls("security")[0].body->value("loginInfo", "");
  EXPECT_EQ(loginInfo.find('|'), std::string::npos) << "the envelope goes as one piece";
}

TEST_F(KeyExchange, EncipheredFunctionTravelsUnderTheSessionKeyBothWays) {
  start();
  ASSERT_TRUE(ended());
  // The table gives this function mode 4. The request is sent with that mode, so its body must
  // travel enciphered and the reply must be deciphered back.
  const int mode = security().checkTheFunctionModelTypeWithFunName(GatewayKeyExchange::kEncipheredFunction);
  ASSERT_EQ(mode, 4);
  auto setup = describe(GatewayKeyExchange::kEncipheredFunction, Json{{"orderId", "9001"}, {"note", "门口/左转"}});
  setup->functionType = mode;
  controller->startGetDataWithRequestSetup(setup);
  ASSERT_TRUE(waitWithClockStanding([&] { return !delegate->finishes.empty(); }));

  const auto calls = gateway.calls(GatewayKeyExchange::kEncipheredFunction);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_THAT(calls[0].problems, IsEmpty());
  EXPECT_EQ(calls[0].field("encrypted"), "true");
  // This is the plain serialization, '/' escaped, so a match would mean the body went out in the
  // clear.
  EXPECT_NE(calls[0].field("body"), R"({"orderId":"9001","note":"门口\/左转"})") << "not in the clear";
  EXPECT_EQ(calls[0].body, setup->params) << "the gateway reads what was sent";

  const auto& heard = delegate->finishes[0];
  EXPECT_FALSE(heard.msg);
  EXPECT_EQ(heard.responseCode, "6");
  ASSERT_TRUE(heard.components);
  EXPECT_EQ((*heard.components)["result"]["echo"], setup->params) << "the reply deciphered";
}

// A non-zero code from the first step ends the exchange with that code as the error, and no later
// step is called.
TEST_F(KeyExchange, FailedStepEndsTheExchangeWithItsError) {
  gateway.answerRaw("loginTalk", Reply::json(R"({"code":"8"})"));
  start();
  ASSERT_TRUE(ended());
  ASSERT_TRUE(ends[0]);
  EXPECT_EQ(ends[0]->error.code, 8);
  EXPECT_EQ(gateway.calls().size(), 1u);
}

// A session key that fails to decipher ends with a kSecurityErrorDomain error, leaves no session
// key and skips moduleEncrypt.
TEST_F(KeyExchange, SessionKeyThatDoesNotDecipherEndsTheExchange) {
  gateway.answerRaw("security", Reply::json(R"({"code":"0","sessionKey":"AAAAAAAAAAA="})"));
  start();
  ASSERT_TRUE(ended());
  ASSERT_TRUE(ends[0]);
  EXPECT_EQ(ends[0]->error.domain, kSecurityErrorDomain);
  EXPECT_FALSE(security().sessionKey());
  EXPECT_TRUE(gateway.calls("moduleEncrypt").empty());
}

// A pubKey that holds no key ends the exchange with an error before the security step.
TEST_F(KeyExchange, UnreadableGatewayKeyEndsTheExchange) {
  gateway.answerRaw("loginTalk", Reply::json(R"({"code":"0","pubKey":"bm90IGEga2V5"})"));
  start();
  ASSERT_TRUE(ended());
  ASSERT_TRUE(ends[0]);
  EXPECT_TRUE(gateway.calls("security").empty());
}

// A blank pubKey stops the exchange without calling the end at all. Likewise, once the target is
// reset right after starting, even a failing exchange reports nothing.
TEST_F(KeyExchange, MissingKeyStopsQuietlyAndAGoneTargetHearsNothing) {
  gateway.answerRaw("loginTalk", Reply::json(R"({"code":"0","pubKey":"  "})"));
  start();
  ASSERT_TRUE(gateway.waitForCalls(1));
  ASSERT_TRUE(waitForReplies());
  EXPECT_TRUE(ends.empty());

  gateway.answerRaw("loginTalk", Reply::json(R"({"code":"3"})"));
  start();
  target.reset();
  ASSERT_TRUE(waitForReplies());
  EXPECT_TRUE(ends.empty());
}

// A module table with no entries does not replace the earlier table, yet the exchange still ends
// without error.
TEST_F(KeyExchange, EmptyModuleTableKeepsTheEarlierOneAndStillEnds) {
  security().setFunctionModeles(Json::parse(R"({"old/op":{"type":1,"status":1,"encrypt":false}})"));
  gateway.answerRaw("moduleEncrypt", Reply::json(R"({"code":"0","modules":[]})"));
  start();
  ASSERT_TRUE(ended());
  EXPECT_FALSE(ends[0]);
  EXPECT_TRUE(security().functionModeles()->contains("old/op"));
}

// ---------------------------------------------------------------- modes and keys

struct ModeCase {
  const char* entry;  // JSON of the function's entry, or nothing
  int mode;
};

// With no table every name is mode 1. Otherwise type, status and encrypt pick the mode: type 1,
// status 1, encrypt gives 4; type 2, status 0, encrypt gives 3; type 1, status 0, no encrypt gives
// 0. A missing type or a string status gives 1, and type 3 gives 0 or 1 by its status.
TEST(FunctionModes, FollowTheTable) {
  auto& security = SecurityManager::sharedSecurityManager();
  EXPECT_EQ(security.checkTheFunctionModelTypeWithFunName("any"), 1) << "before any exchange";
  const ModeCase cases[] = {
      {nullptr, 1},
      {R"({"status":1,"encrypt":true})", 1},
      {R"({"type":2,"status":0,"encrypt":true})", 3},
      {R"({"type":1,"status":1,"encrypt":true})", 4},
      {R"({"type":1,"status":0,"encrypt":false})", 0},
      {R"({"type":2,"status":"1","encrypt":false})", 1},
      {R"({"type":3,"status":0,"encrypt":true})", 0},
      {R"({"type":3,"status":1,"encrypt":true})", 1},
  };
  for (const auto& c : cases) {
    Json table = Json::object();
    if (c.entry) table["op"] = Json::parse(c.entry);
    security.setFunctionModeles(table);
    EXPECT_EQ(security.checkTheFunctionModelTypeWithFunName("op"), c.mode) << (c.entry ? c.entry : "missing");
  }
  // An empty name also falls back to mode 1.
  EXPECT_EQ(security.checkTheFunctionModelTypeWithFunName(""), 1);
}

// Twenty bytes base64 to 28 characters ending in '='. Two calls giving different keys show the
// bytes are drawn fresh each time.
TEST(EnvelopeKeys, AreTwentyRandomBytesInBase64) {
  const auto first = SecurityManager::createEnvelopeKey();
  const auto second = SecurityManager::createEnvelopeKey();
  EXPECT_EQ(first.size(), 28u);
  EXPECT_EQ(first.back(), '=');
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace mirevo::testing
