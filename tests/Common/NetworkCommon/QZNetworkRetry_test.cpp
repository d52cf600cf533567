/*
 * Tests the retry schedule of store network requests, both against an address that refuses
 * connections and against a gateway with scripted replies. A retryInterval array of delays drives
 * extra attempts on the main run loop's virtual clock, and each attempt is recorded in a
 * RequestOutcome with the clock time it started. The fixture's advanceTo moves the clock, then
 * waits in real time for the expected attempt count and for replies to drain, so the tests step
 * through the delays in order. They also check that the schedule's state is cleared once it runs
 * out, that a retry is signed again, and that restarting, cancelling or releasing a client drops a
 * pending retry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Common/NetworkCommon/QZNetwork.h"
#include "tests/Common/NetworkCommon/MainGatewayFixture.h"

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// Retries run on the main loop's virtual clock; each attempt goes over the
// wire, so the test waits in real time for its outcome before moving the
// clock on.
class MainGatewayRetry : public MainGatewayTest {
 public:
  // Moves the clock and waits for the attempt it starts to report, and for
  // anything else it started to end.
  bool advanceTo(RequestOutcome& outcome, sys::Seconds by, size_t calls) {
    // The clock moves first, so any retry that falls due within by is started before the wait
    // begins.
    sys::RunLoop::main().advance(by);
    // Both waits must succeed: the count reaching calls shows the attempt reported, and
    // waitForReplies makes sure nothing it started is still in flight before the next advance.
    // Passing the count already reached, as in the 4.9s step, turns this into a check that nothing
    // new is pending.
    return waitWithClockStanding([&] { return outcome.count() >= calls; }) && waitForReplies();
  }
  std::vector<sys::Nanos> times(const RequestOutcome& outcome) {
    std::vector<sys::Nanos> out;
    // The start times are copied under the outcome's mutex, so an attempt recorded meanwhile
    // cannot change the list while it is read.
    std::lock_guard lock(outcome.mutex);
    for (const auto& call : outcome.attempts) out.push_back(call.at);
    return out;
  }
};

TEST_F(MainGatewayRetry, ScheduleOfThreeDelaysGivesFourAttemptsThenStops) {
  auto setup = userInfo();
  setup->serverURL = refusingGatewayUrl();
  // Three delays, given as strings, mean one first attempt plus one retry per delay: four
  // attempts, at 0, 5, 15 (5+10) and 30 (15+15) seconds of virtual time.
  setup->retryInterval = Json::array({"5", "10", "15"});
  auto client = QZStoreNetwork::network();
  const auto outcome = start(*client, setup);

  // The first attempt goes out on start, before the clock has moved at all.
  ASSERT_TRUE(waitWithClockStanding([&] { return outcome->count() == 1; }));
  EXPECT_EQ(setup->retryIndex, 0);
  // 4.9s is just short of the 5s delay, so the count must still be 1; the next 0.1s makes exactly
  // 5s and brings the second attempt.
  ASSERT_TRUE(advanceTo(*outcome, 4.9s, 1));
  EXPECT_EQ(outcome->count(), 1u) << "not before its delay";
  ASSERT_TRUE(advanceTo(*outcome, 0.1s, 2));
  ASSERT_TRUE(advanceTo(*outcome, 10s, 3));
  ASSERT_TRUE(advanceTo(*outcome, 15s, 4));
  ASSERT_TRUE(waitForReplies());
  // A minute past the last delay no fifth attempt may appear, because the schedule is spent.
  sys::RunLoop::main().advance(60s);
  ASSERT_TRUE(waitForReplies());

  EXPECT_THAT(times(*outcome),
              ElementsAre(sys::Nanos(0s), sys::Nanos(5s), sys::Nanos(15s), sys::Nanos(30s)));
  for (const auto& call : outcome->attempts) {
    ASSERT_TRUE(call.error);
    EXPECT_EQ(call.error->code, sys::kHttpConnectionFailure);
  }
  // When the schedule is spent, retryIndex becomes -1 and retryInterval is cleared, so starting
  // the same setup again would not retry.
  EXPECT_EQ(setup->retryIndex, -1);
  EXPECT_TRUE(setup->retryInterval.is_null()) << "a later start of it is not retried";
  EXPECT_TRUE(exceptions.empty()) << "transport errors are not posted";
}

TEST_F(MainGatewayRetry, EveryAttemptIsSignedAnewAndAFailureThenSuccessCallsTwice) {
  std::atomic<int> served{0};
  gateway.on("newUserInfo", [&](const MainGatewayCall&) {
    // The first call answers code 3, a server error that sets off the retry; every later call
    // succeeds.
    return ++served == 1 ? Reply::json(R"({"code":"3"})")
                         : Reply::json(R"({"code":"0","nick":"小鹿"})");
  });
  auto setup = userInfo();
  // A numeric delay is accepted as well as a string one.
  setup->retryInterval = Json::array({5});
  auto client = QZStoreNetwork::network();
  const auto outcome = start(*client, setup);
  ASSERT_TRUE(waitWithClockStanding([&] { return outcome->count() == 1; }));
  ASSERT_TRUE(advanceTo(*outcome, 5s, 2));
  ASSERT_TRUE(waitForReplies());
  sys::RunLoop::main().advance(60s);
  ASSERT_TRUE(waitForReplies());

  ASSERT_EQ(outcome->count(), 2u);
  EXPECT_EQ(outcome->attempts[0].error->code, 3);
  EXPECT_FALSE(outcome->attempts[1].error);
  EXPECT_EQ((*outcome->attempts[1].result.json())["nick"], "小鹿");
  // Only the failing code-3 reply posts a notification; the success adds none.
  EXPECT_EQ(exceptions.size(), 1u);
  const auto calls = gateway.calls("newUserInfo");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[1].problems.empty());
  // st and sign differ between the two calls, so the retry is built and signed again rather than
  // resent, and calls[1] raising no problems shows the new signature passes the gateway's checks.
  EXPECT_NE(calls[0].field("st"), calls[1].field("st"));
  EXPECT_NE(calls[0].field("sign"), calls[1].field("sign"));
  EXPECT_EQ(setup->retryIndex, 0) << "a success leaves the index where it stands";
}

TEST_F(MainGatewayRetry, RestartingTheSameRequestCancelsThePendingRetry) {
  auto setup = userInfo();
  setup->serverURL = refusingGatewayUrl();
  setup->retryInterval = Json::array({"5"});
  auto client = QZStoreNetwork::network();
  const auto first = start(*client, setup);
  ASSERT_TRUE(waitWithClockStanding([&] { return first->count() == 1; }));

  // The same address, operation and parameters: the same key.
  auto again = userInfo();
  // This setup has no retryInterval, but with the same key its start replaces the first request
  // along with its pending 5s retry.
  again->serverURL = setup->serverURL;
  const auto second = start(*client, again);
  ASSERT_TRUE(waitWithClockStanding([&] { return second->count() == 1; }));
  // 30s covers the 5s delay several times over; had the retry survived, first would count 2.
  sys::RunLoop::main().advance(30s);
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(first->count(), 1u) << "the pending retry was cancelled";
  EXPECT_EQ(second->count(), 1u);
}

TEST_F(MainGatewayRetry, CancelAndReleaseDropPendingRetries) {
  auto cancelled = userInfo();
  cancelled->serverURL = refusingGatewayUrl();
  cancelled->retryInterval = Json::array({"5"});
  auto released = userInfo("GET");
  released->serverURL = refusingGatewayUrl();
  released->retryInterval = Json::array({"5"});
  auto a = QZStoreNetwork::network();
  auto b = QZStoreNetwork::network();
  const auto outcomeA = start(*a, cancelled);
  const auto outcomeB = start(*b, released);
  ASSERT_TRUE(waitWithClockStanding([&] { return outcomeA->count() == 1 && outcomeB->count() == 1; }));
  // Cancelling a and dropping the last reference to b must each remove the 5s retry already
  // scheduled; otherwise the advance below would bring a second attempt.
  a->cancel();
  b.reset();
  sys::RunLoop::main().advance(30s);
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(outcomeA->count(), 1u);
  EXPECT_EQ(outcomeB->count(), 1u);
}

}  // namespace
}  // namespace mirevo::testing
