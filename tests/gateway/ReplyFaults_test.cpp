// The peers' seeded misbehaviour: which replies one seed spoils, what each
// spoiling does to a real exchange, and late and reordered replies held on
// the server until the tester's steps let them go.
#include "tests/gateway/ReplyFaults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/HttpClient.h"
#include "platform/sys/Json.h"
#include "platform/sys/RunLoop.h"
#include "tests/support/HttpExchange.h"

namespace mirevo::testing {
namespace {

constexpr const char* kEnvelope = R"({"code":"0","msg":"","result":{"a":1}})";

// The first seed whose decisions for the first requests of `operation` are
// `wanted` at `rate`.
uint64_t seedDeciding(const std::string& operation, double rate, const std::vector<ReplyFault>& wanted) {
  for (uint64_t seed = 1;; ++seed) {
    bool all = true;
    for (size_t i = 0; i < wanted.size() && all; ++i) {
      all = ReplyFaults::decide(seed, rate, operation, i, true) == wanted[i];
    }
    if (all) return seed;
  }
}

TEST(ReplyFaults, OneSeedSpoilsTheSameRepliesAndTheRateBoundsTheShare) {
  std::set<ReplyFault> jsonKinds;
  std::set<ReplyFault> otherKinds;
  size_t spoiled = 0;
  constexpr size_t kRequests = 4000;
  for (size_t i = 0; i < kRequests; ++i) {
    const auto fault = ReplyFaults::decide(42, 0.25, "cart/query", i, true);
    EXPECT_EQ(fault, ReplyFaults::decide(42, 0.25, "cart/query", i, true));
    EXPECT_EQ(ReplyFaults::decide(42, 0, "cart/query", i, true), ReplyFault::None);
    spoiled += fault != ReplyFault::None;
    jsonKinds.insert(ReplyFaults::decide(i, 1, "cart/query", i, true));
    otherKinds.insert(ReplyFaults::decide(i, 1, "/picture.png", i, false));
  }
  EXPECT_NEAR(static_cast<double>(spoiled) / kRequests, 0.25, 0.03);
  EXPECT_EQ(jsonKinds.size(), 8u) << "every kind of spoiling, none left whole at a rate of 1";
  EXPECT_FALSE(jsonKinds.contains(ReplyFault::None));
  EXPECT_EQ(otherKinds, (std::set<ReplyFault>{ReplyFault::Late, ReplyFault::Reordered, ReplyFault::ServerError,
                                              ReplyFault::ResetConnection, ReplyFault::TruncatedBody,
                                              ReplyFault::EmptyBody}))
      << "a reply that is not JSON is spoiled on the wire only";
  size_t differing = 0;
  for (size_t i = 0; i < 100; ++i) {
    differing += ReplyFaults::decide(42, 0.25, "cart/query", i, true) != ReplyFaults::decide(43, 0.25, "cart/query", i, true);
  }
  EXPECT_GT(differing, 10u) << "another seed spoils other replies";
}

class SpoiledExchange : public ::testing::Test {
 protected:
  // The outcome of a GET of `path` on the server, on the main loop.
  sys::HttpResult get(const std::string& path) {
    sys::HttpRequest request;
    request.url = server.url(path);
    const auto result = exchange(request);
    EXPECT_TRUE(result.has_value());
    return result.value_or(sys::HttpResult(sys::Error{"test", 0, "no answer"}));
  }
  LoopbackServer server;
};

TEST_F(SpoiledExchange, EachSpoilingReachesTheClientAsItsKindSays) {
  struct Case {
    ReplyFault fault;
    bool transferFails;
    long status;
    std::string body;  // "*" for any
  };
  const Case cases[] = {
      {ReplyFault::None, false, 200, kEnvelope},
      {ReplyFault::ServerError, false, 500, "Internal Server Error"},
      {ReplyFault::ResetConnection, true, 0, ""},
      {ReplyFault::TruncatedBody, true, 0, ""},
      {ReplyFault::MalformedJson, false, 200, std::string(kEnvelope).substr(0, std::string(kEnvelope).size() / 2)},
      {ReplyFault::FailingCode, false, 200, R"({"code":"1","msg":"系统繁忙，请稍后再试"})"},
      {ReplyFault::EmptyBody, false, 200, ""},
  };
  for (const auto& c : cases) {
    server.handle("/op", [&](const RecordedRequest&) { return ReplyFaults::spoil(Reply::json(kEnvelope), c.fault); });
    const auto result = get("/op");
    ASSERT_EQ(!result.ok(), c.transferFails) << faultName(c.fault);
    if (c.transferFails) continue;
    EXPECT_EQ(result.value().status, c.status) << faultName(c.fault);
    EXPECT_EQ(result.value().body, c.body) << faultName(c.fault);
  }
}

// A late reply goes once its steps have passed; a reordered one only after
// a later reply of its operation, and then with the tester's next step, by
// which the client has read that later reply. Nothing goes on its own: each
// waits for the tester to let it go, one at a time.
TEST_F(SpoiledExchange, ALateReplyWaitsForTheTestersStepsAndAReorderedOneForTheStepAfterALaterReply) {
  server.handle("/op", [](const RecordedRequest& request) { return Reply::json(request.target); });
  std::vector<std::string> arrived;
  const auto send = [&](const char* target) {
    sys::HttpRequest request;
    request.url = server.url(target);
    sys::HttpClient::shared().send(request, [&](const sys::HttpResult& r) {
      arrived.push_back(r.ok() ? r.value().body : "failed");
    });
  };
  const auto waitFor = [](const std::function<bool()>& condition) {
    return sys::RunLoop::main().runUntil(condition, sys::Seconds(30));
  };
  {
    const uint64_t seed = seedDeciding("/op", 1, {ReplyFault::Late});
    ReplyFaults faults(seed, 1);
    faults.setStep(1);
    send("/op?late");
    ASSERT_TRUE(waitFor([&] { return faults.held() == 1; }));
    EXPECT_FALSE(faults.releaseNextDue()) << "not due in the step it came";
    faults.setStep(4);
    EXPECT_EQ(faults.releaseNextDue(), std::optional<size_t>(0)) << "three steps on, every late reply is due";
    EXPECT_EQ(faults.held(), 0u);
    ASSERT_TRUE(waitFor([&] { return arrived.size() == 1; }));
    EXPECT_EQ(arrived.front(), "/op?late");
    EXPECT_EQ(faults.requests().front().fault, ReplyFault::Late);
  }
  arrived.clear();
  {
    const double rate = 0.5;
    ReplyFaults faults(seedDeciding("/op", rate, {ReplyFault::Reordered, ReplyFault::None}), rate);
    faults.setStep(1);
    send("/op?first");
    ASSERT_TRUE(waitFor([&] { return faults.held() == 1; }));
    faults.setStep(2);
    EXPECT_FALSE(faults.releaseNextDue()) << "no later reply has gone yet";
    send("/op?second");
    ASSERT_TRUE(waitFor([&] { return !arrived.empty(); }));
    EXPECT_EQ(arrived, std::vector<std::string>{"/op?second"});
    EXPECT_FALSE(faults.releaseNextDue()) << "held through the step the later reply went in";
    EXPECT_EQ(faults.held(), 1u);
    faults.setStep(3);
    EXPECT_EQ(faults.releaseNextDue(), std::optional<size_t>(0));
    ASSERT_TRUE(waitFor([&] { return arrived.size() == 2; }));
    EXPECT_EQ(arrived, (std::vector<std::string>{"/op?second", "/op?first"}));
    EXPECT_EQ(faults.requests().front().fault, ReplyFault::Reordered);
  }
}

// Two requests of one operation sent at once may reach the peers in either
// order: a client that numbers them has the decisions follow its order.
TEST_F(SpoiledExchange, TheClientsNumberingDecidesWhichRequestIsSpoiled) {
  server.handle("/op", [](const RecordedRequest& request) { return Reply::json(request.target); });
  const double rate = 0.5;
  ReplyFaults faults(seedDeciding("/op", rate, {ReplyFault::None, ReplyFault::ServerError}), rate);
  std::vector<std::string> arrived;
  for (const char* number : {"1", "0"}) {
    sys::HttpRequest request;
    request.url = server.url(std::string("/op?") + number);
    request.headers.emplace_back(ReplyFaults::kSequenceHeader, number);
    sys::HttpClient::shared().send(request, [&](const sys::HttpResult& r) {
      arrived.push_back(r.ok() ? std::to_string(r.value().status) : "failed");
    });
    const size_t before = arrived.size();
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return arrived.size() == before + 1; }, sys::Seconds(30)));
  }
  EXPECT_EQ(arrived, (std::vector<std::string>{"500", "200"}));
  const auto requests = faults.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].sequence, 1u);
  EXPECT_EQ(requests[0].fault, ReplyFault::ServerError);
}

// A tester lets a held reply go by the tag its request carries, due or not,
// and otherwise the first held one before those after it.
TEST_F(SpoiledExchange, AHeldReplyGoesByItsRequestsTagOrFirstInLine) {
  server.handle("/op", [](const RecordedRequest& request) { return Reply::json(request.target); });
  std::vector<std::string> arrived;
  ReplyFaults faults(seedDeciding("/op", 1, {ReplyFault::Late, ReplyFault::Late, ReplyFault::Late}), 1);
  size_t sent = 0;
  for (const char* tag : {"a", "b", ""}) {
    sys::HttpRequest request;
    request.url = server.url(std::string("/op?") + (*tag ? tag : "untagged"));
    if (*tag) request.headers.emplace_back(ReplyFaults::kTagHeader, tag);
    sys::HttpClient::shared().send(request, [&](const sys::HttpResult& r) {
      arrived.push_back(r.ok() ? r.value().body : "failed");
    });
    ++sent;
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return faults.held() == sent; }, sys::Seconds(30)));
  }
  EXPECT_EQ(faults.heldTags(), (std::vector<std::string>{"a", "b"})) << "the untagged one has none";
  EXPECT_FALSE(faults.releaseTagged("c"));
  EXPECT_FALSE(faults.releaseTagged(""));
  EXPECT_EQ(faults.releaseTagged("b"), std::optional<size_t>(1));
  EXPECT_EQ(faults.heldTags(), std::vector<std::string>{"a"});
  ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return arrived.size() == 1; }, sys::Seconds(30)));
  EXPECT_EQ(faults.releaseNext(), std::optional<size_t>(0));
  ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return arrived.size() == 2; }, sys::Seconds(30)));
  faults.releaseAll();
  ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return arrived.size() == 3; }, sys::Seconds(30)));
  EXPECT_EQ(arrived, (std::vector<std::string>{"/op?b", "/op?a", "/op?untagged"}));
  EXPECT_EQ(faults.held(), 0u);
}

}  // namespace
}  // namespace mirevo::testing
