// The product gateway's held replies: a test keeps an answer on the wire and
// lets it go when it chooses.
#include "tests/gateway/ProductGatewayServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sys/HttpClient.h"
#include "platform/sys/RunLoop.h"
#include "tests/support/HeldRequests.h"

namespace mirevo::testing {
namespace {

// Each test owns a fresh gateway; send goes through the shared HttpClient and the main RunLoop, so
// results arrive only while runUntil spins that loop.
class HeldReplies : public ::testing::Test {
 protected:
  // Sends a GET of `operation` the way a client would; the result lands in `out`.
  void send(const std::string& operation, std::optional<sys::HttpResult>& out) {
    sys::HttpRequest request;
    request.url = gateway.gatewayUrl() + operation;
    request.headers.emplace_back("User-Agent", "Brisa test");
    // The callback writes into `out`, so each test keeps its optionals alive until their replies
    // are in.
    sys::HttpClient::shared().send(request, [&out](const sys::HttpResult& r) { out = r; });
  }
  static bool runUntil(const std::function<bool()>& condition, double seconds = 5) {
    return sys::RunLoop::main().runUntil(condition, sys::Seconds(seconds));
  }
  ProductGatewayServer gateway;
};

TEST_F(HeldReplies, AHeldOperationAnswersOnlyOnceReleasedAndOthersPassMeanwhile) {
  gateway.answer("cart/query", Json{{"n", 1}});
  gateway.answer("cart/sum", Json{{"n", 2}});
  gateway.hold("cart/query");

  std::optional<sys::HttpResult> held, free;
  send("cart/query", held);
  // Waiting until the reply counts as held makes sure the first request reached the server before
  // the second one is sent.
  ASSERT_TRUE(runUntil([&] { return gateway.waitingReplies("cart/query") == 1; }));
  send("cart/sum", free);
  ASSERT_TRUE(runUntil([&] { return free.has_value(); })) << "another operation is not held";
  // Spins the loop for 0.2 s with a condition that never holds, giving a wrongly released reply
  // time to arrive.
  runUntil([] { return false; }, 0.2);
  EXPECT_FALSE(held.has_value()) << "the held reply stays on the wire";

  gateway.release("cart/query");
  ASSERT_TRUE(runUntil([&] { return held.has_value(); }));
  ASSERT_TRUE(held->ok());
  EXPECT_NE(held->value().body.find("\"code\""), std::string::npos) << "the gateway's envelope arrives whole";
  EXPECT_EQ(gateway.waitingReplies("cart/query"), 0U);
}

TEST_F(HeldReplies, AHoldOfTheNextRequestKeepsItsReplyAndLetsLaterOnesOvertakeIt) {
  gateway.answer("cart/query", Json{{"n", 1}});
  gateway.holdNext("cart/query");

  std::optional<sys::HttpResult> first, second, third;
  send("cart/query", first);
  // The second request goes only after the first reply is held, so it is not the one the hold
  // catches.
  ASSERT_TRUE(runUntil([&] { return gateway.waitingReplies("cart/query") == 1; }));
  send("cart/query", second);
  ASSERT_TRUE(runUntil([&] { return second.has_value(); })) << "a later request is answered at once";
  EXPECT_EQ(gateway.waitingReplies("cart/query"), 1U) << "the first reply still waits";
  EXPECT_FALSE(first.has_value());

  gateway.release("cart/query");
  ASSERT_TRUE(runUntil([&] { return first.has_value(); }));
  EXPECT_TRUE(first->ok());
  send("cart/query", third);
  // A third request after the release is answered at once, because holdNext caught only one reply.
  ASSERT_TRUE(runUntil([&] { return third.has_value(); })) << "the hold was used up";
  EXPECT_EQ(gateway.waitingReplies("cart/query"), 0U);
}

TEST_F(HeldReplies, AReleasedReplyStopsCountingAsHeldAtOnce) {
  gateway.answer("cart/query", nullptr);
  gateway.hold("cart/query");
  std::optional<sys::HttpResult> held;
  send("cart/query", held);
  ASSERT_TRUE(runUntil([&] { return gateway.waitingReplies("cart/query") == 1; }));
  EXPECT_EQ(HeldRequests::count(), 1U);
  gateway.release("cart/query");
  // The count is checked right after release with no loop run, so the release itself must clear
  // the held count.
  EXPECT_EQ(HeldRequests::count(), 0U) << "a wait for rest right after the release waits for the reply";
  EXPECT_EQ(gateway.waitingReplies("cart/query"), 0U);
  ASSERT_TRUE(runUntil([&] { return held.has_value(); }));
}

TEST_F(HeldReplies, StoppingTheServerFreesAWaitingReply) {
  gateway.answer("cart/query", nullptr);
  gateway.hold("cart/query");
  std::optional<sys::HttpResult> held;
  send("cart/query", held);
  ASSERT_TRUE(runUntil([&] { return gateway.waitingReplies("cart/query") == 1; }));
  gateway.stop();  // must not wait for a release that never comes
  // The held request still ends with a result, because stop releases all holds before the server
  // stops.
  EXPECT_TRUE(runUntil([&] { return held.has_value(); }));
}

}  // namespace
}  // namespace mirevo::testing
