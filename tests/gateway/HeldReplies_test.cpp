// The gateways' held replies: a test keeps an answer on the wire and lets it
// go when it chooses, and a wait for rest does not wait for it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Activity.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/RunLoop.h"
#include "tests/gateway/MainGatewayServer.h"
#include "tests/gateway/ProductGatewayServer.h"

namespace mirevo::testing {
namespace {

template <class Gateway>
class HeldReplies : public ::testing::Test {
 protected:
  // Sends a GET of `operation` the way a client would; the result lands in `out`.
  void send(const std::string& operation, std::optional<sys::HttpResult>& out) {
    sys::HttpRequest request;
    request.url = gateway.gatewayUrl() + operation;
    request.headers.emplace_back("User-Agent", "Brisa test");
    sys::HttpClient::shared().send(request, [&out](const sys::HttpResult& r) { out = r; });
  }
  static bool runUntil(const std::function<bool()>& condition) {
    return sys::RunLoop::main().runUntil(condition, sys::Seconds(30));
  }
  // Nothing is on the wire but what the gateway holds on purpose.
  static bool onlyHeldRun() { return sys::Activity::shared().unheldTransfers() == 0; }
  Gateway gateway;
};

using Gateways = ::testing::Types<ProductGatewayServer, MainGatewayServer>;
TYPED_TEST_SUITE(HeldReplies, Gateways);

TYPED_TEST(HeldReplies, AHeldOperationAnswersOnlyOnceReleasedAndOthersPassMeanwhile) {
  auto& gateway = this->gateway;
  gateway.answerRaw("cart/query", Reply::json(R"({"code":"0","n":1})"));
  gateway.answerRaw("cart/sum", Reply::json(R"({"code":"0","n":2})"));
  gateway.hold("cart/query");

  std::optional<sys::HttpResult> held, free;
  this->send("cart/query", held);
  ASSERT_TRUE(this->runUntil([&] { return gateway.waitingReplies("cart/query") == 1; }));
  this->send("cart/sum", free);
  ASSERT_TRUE(this->runUntil([&] { return free.has_value() && this->onlyHeldRun(); }))
      << "another operation is not held, and the held one counts as held";
  EXPECT_FALSE(held.has_value()) << "the held reply stays on the wire";

  gateway.release("cart/query");
  EXPECT_FALSE(this->onlyHeldRun()) << "from its release on, the reply is on its way as any other";
  ASSERT_TRUE(this->runUntil([&] { return held.has_value(); }));
  ASSERT_TRUE(held->ok());
  EXPECT_NE(held->value().body.find("\"code\""), std::string::npos) << "the gateway's envelope arrives whole";
  EXPECT_EQ(gateway.waitingReplies("cart/query"), 0U);
}

TYPED_TEST(HeldReplies, StoppingTheServerFreesAWaitingReply) {
  auto& gateway = this->gateway;
  gateway.answerRaw("cart/query", Reply::json(R"({"code":"0"})"));
  gateway.hold("cart/query");
  std::optional<sys::HttpResult> held;
  this->send("cart/query", held);
  ASSERT_TRUE(this->runUntil([&] { return gateway.waitingReplies("cart/query") == 1; }));
  gateway.stop();  // must not wait for a release that never comes
  EXPECT_TRUE(this->runUntil([&] { return held.has_value(); }));
}

// The product gateway can also hold only the next request of an operation.
class ProductGatewayHolds : public HeldReplies<ProductGatewayServer> {};

TEST_F(ProductGatewayHolds, AHoldOfTheNextRequestKeepsItsReplyAndLetsLaterOnesOvertakeIt) {
  gateway.answer("cart/query", Json{{"n", 1}});
  gateway.holdNext("cart/query");

  std::optional<sys::HttpResult> first, second, third;
  send("cart/query", first);
  ASSERT_TRUE(runUntil([&] { return gateway.waitingReplies("cart/query") == 1; }));
  send("cart/query", second);
  ASSERT_TRUE(runUntil([&] { return second.has_value(); })) << "a later request is answered at once";
  EXPECT_EQ(gateway.waitingReplies("cart/query"), 1U) << "the first reply still waits";
  EXPECT_FALSE(first.has_value());

  gateway.release("cart/query");
  ASSERT_TRUE(runUntil([&] { return first.has_value(); }));
  EXPECT_TRUE(first->ok());
  send("cart/query", third);
  ASSERT_TRUE(runUntil([&] { return third.has_value(); })) << "the hold was used up";
  EXPECT_EQ(gateway.waitingReplies("cart/query"), 0U);
}

// A handler's gate holds the first of two requests of one operation: the
// later one answers first, the held one when the gate opens.
TEST(ReplyGate, HoldsTheChosenReplyUntilItOpens) {
  LoopbackServer peer;
  ReplyGate gate;
  peer.handle("/q", [wait = gate.waiter()](const RecordedRequest& request) {
    if (request.queryValue("n") == "1") wait();
    return Reply::json("{}");
  });
  std::vector<std::string> arrived;
  for (const char* n : {"1", "2"}) {
    sys::HttpRequest request;
    request.url = peer.url(std::string("/q?n=") + n);
    sys::HttpClient::shared().send(request, [&arrived, n](const sys::HttpResult&) { arrived.push_back(n); });
    if (*n == '1') {
      ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return gate.waiting() == 1; }, sys::Seconds(30)));
    }
  }
  ASSERT_TRUE(sys::RunLoop::main().runUntil(
      [&] { return arrived.size() == 1 && sys::Activity::shared().unheldTransfers() == 0; }, sys::Seconds(30)))
      << "the other reply passes, and the held one counts as held";
  EXPECT_EQ(arrived, std::vector<std::string>{"2"});
  gate.open();
  EXPECT_EQ(sys::Activity::shared().unheldTransfers(), 1u) << "from its opening on, the reply is on its way";
  ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return arrived.size() == 2; }, sys::Seconds(30)));
  EXPECT_EQ(arrived, (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(gate.waiting(), 0u);
}

}  // namespace
}  // namespace mirevo::testing
