// The peers' seeded misbehaviour: which replies one seed spoils, what each
// spoiling does to a real exchange, and late and reordered replies held on
// the server until the tester's steps let them go.
#include "tests/gateway/ReplyFaults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/HttpClient.h"
#include "platform/sys/Json.h"
#include "platform/sys/RunLoop.h"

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
    std::optional<sys::HttpResult> result;
    sys::HttpClient::shared().send(request, [&](const sys::HttpResult& r) { result = r; });
    EXPECT_TRUE(sys::RunLoop::main().runUntil([&] { return result.has_value(); }, sys::Seconds(5)));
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

TEST_F(SpoiledExchange, ALateReplyWaitsForTheTestersStepsAndAReorderedOneForTheNextReply) {
  // The later reply takes a while to leave the server: the one held for it
  // must still come after it.
  server.handle("/slow", [](const RecordedRequest& request) {
    Reply reply = Reply::json(request.target);
    if (request.target.ends_with("second")) reply.delay = std::chrono::milliseconds(300);
    return reply;
  });
  {
    ReplyFaults faults(seedDeciding("/slow", 1, {ReplyFault::Late}), 1);
    faults.setStep(1);
    std::optional<sys::HttpResult> late;
    sys::HttpRequest request;
    request.url = server.url("/slow");
    sys::HttpClient::shared().send(request, [&](const sys::HttpResult& r) { late = r; });
    EXPECT_FALSE(sys::RunLoop::main().runUntil([&] { return late.has_value(); }, sys::Seconds(0.5)))
        << "held on the server";
    EXPECT_EQ(faults.held(), 1u);
    faults.setStep(5);
    EXPECT_TRUE(sys::RunLoop::main().runUntil([&] { return late.has_value(); }, sys::Seconds(5)));
    EXPECT_EQ(faults.requests().front().fault, ReplyFault::Late);
  }
  {
    const double rate = 0.5;
    ReplyFaults faults(seedDeciding("/slow", rate, {ReplyFault::Reordered, ReplyFault::None}), rate);
    std::vector<std::string> arrived;
    for (const char* query : {"/slow?first", "/slow?second"}) {
      sys::HttpRequest request;
      request.url = server.url(query);
      sys::HttpClient::shared().send(request, [&](const sys::HttpResult& r) {
        arrived.push_back(r.ok() ? r.value().body : "failed");
      });
      if (arrived.empty()) sys::RunLoop::main().runUntil([&] { return faults.held() == 1; }, sys::Seconds(5));
    }
    EXPECT_TRUE(sys::RunLoop::main().runUntil([&] { return arrived.size() == 2; }, sys::Seconds(5)));
    EXPECT_EQ(arrived, (std::vector<std::string>{"/slow?second", "/slow?first"}));
  }
}

}  // namespace
}  // namespace mirevo::testing
