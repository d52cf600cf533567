/*
 * Checks Rest, which tells whether the app is at rest and otherwise names what still runs. It also
 * checks the driver's waits, which move the virtual clock only while nothing runs away from the
 * main loop. A loopback server serves three paths: /slow and /held block on a Gate the test opens,
 * /held also counts its request as held while it waits, and /quick answers at once. A table of
 * states sets up each state, then checks isAtRest and the first name whatRuns gives. Further tests
 * cover the clock, a queue task handing off to its transfer, clients giving up on a held request,
 * and how operationOf names an address.
 */
#include "platform/ui/Rest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/sys/Activity.h"
#include "platform/sys/CurlHttpClient.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/StoreWriter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "tests/gateway/LoopbackServer.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/HeldRequests.h"

namespace mirevo::ui {
namespace {

using mirevo::testing::HeldRequests;
using mirevo::testing::LoopbackServer;
using mirevo::testing::Reply;

// Shut until the test opens it; whoever waits on it is let go at the end.
class Gate {
 public:
  // Returns at once if the gate is already open. The predicate also guards against spurious
  // wake-ups.
  void wait() {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return open_; });
  }
  void open() {
    {
      // The flag is set under the lock so that a waiter between its check and its sleep cannot
      // miss it. Waiters are notified after the lock is released.
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  // Once set, the flag never goes back to shut.
  bool open_ = false;
};

class RestTest : public testing::UiTest {
 public:
  // The states of the table below reach in.
  using UiTest::driver;
  using UiTest::window;

 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Runs on the server's thread and keeps the request on the wire until the gate opens.
    server.handle("/slow", [this](const mirevo::testing::RecordedRequest&) {
      gate.wait();
      return Reply::json("{}");
    });
    server.handle("/held", [this](const mirevo::testing::RecordedRequest&) {
      // While this scope lives the request counts as held, which is what HeldRequests::count
      // reads.
      const HeldRequests::Scope held;
      gate.wait();
      return Reply::json("{}");
    });
    server.handle("/quick", [](const mirevo::testing::RecordedRequest&) { return Reply::json("{}"); });
  }
  void TearDown() override {
    // Lets every handler and queue task blocked on the gate finish, so the counts below can fall
    // to zero.
    gate.open();
    // Clears the gate a store-write case may have set, so later writes do not block.
    sys::StoreWriter::setGateForTesting(nullptr);
    // What was set going ends before the server and the queue go.
    EXPECT_TRUE(driver.waitFor([] {
      auto& activity = sys::Activity::shared();
      return activity.count(sys::Activity::Kind::Transfer) == 0 && activity.count(sys::Activity::Kind::QueueTask) == 0;
    }));
    UiTest::TearDown();
  }


 public:
  // A request to `path` of the test's server, on the wire once it has arrived.
  void send(const std::string& path) {
    sys::HttpRequest request;
    // The server counts requests across the whole test, so `sent` keeps the running total each
    // wait expects.
    request.url = server.url(path);
    // The reply callback bumps `replies`; the held and slow cases rely on it staying unchanged
    // until their gate opens.
    sys::HttpClient::shared().send(request, [this](const sys::HttpResult&) { ++replies; });
    ASSERT_TRUE(server.waitForRequests(++sent, std::chrono::seconds(30)));
  }

  // The same, sent by a queue task that waits for the reply.
  void sendFromTheQueue(const std::string& path) {
    // The URL is captured by value because the task runs later on the queue's thread.
    queue->async([url = server.url(path)] {
      sys::HttpRequest request;
      request.url = url;
      (void)sys::HttpClient::shared().sendSync(request);
    });
    ASSERT_TRUE(server.waitForRequests(++sent, std::chrono::seconds(30)));
  }

  // The overlay belongs to the window once added. It is shown without animation, and settle lets
  // the showing take effect before the state is read.
  void showMessage(ProgressOverlayMode mode) {
    auto overlay = std::make_shared<ProgressOverlay>(Rect{0, 64, 320, 504});
    overlay->setLabelText("已完成");
    overlay->setMode(mode);
    window->addSubview(overlay);
    overlay->show(false);
    driver.settle();
  }

  // Declared before the server and the queue, so it is destroyed after them and outlives any of
  // their threads still waiting on it.
  Gate gate;
  LoopbackServer server;
  std::shared_ptr<sys::DispatchQueue> queue = sys::DispatchQueue::serial("rest-test");
  sys::StoreWriter store;
  size_t sent = 0;
  int replies = 0;
};

struct RestCase {
  const char* name;
  // Brings the test into the state to be checked; its assertions stop only this lambda.
  std::function<void(RestTest&)> enter;
  // What `whatRuns` names first; empty at rest.
  const char* runs;
};

// Lets gtest print a case by its name alone instead of its bytes.
void PrintTo(const RestCase& c, std::ostream* out) { *out << c.name; }

class RestStates : public RestTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestStates, AreAtRestOrNameWhatRuns) {
  GetParam().enter(*this);
  const auto runs = Rest::whatRuns();
  const std::string expected = GetParam().runs;
  // isAtRest must agree with whether whatRuns names anything.
  EXPECT_EQ(Rest::isAtRest(), expected.empty());
  if (expected.empty()) {
    // On failure, prints the first thing named.
    EXPECT_TRUE(runs.empty()) << (runs.empty() ? "" : runs.front());
  } else {
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front(), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RestStates,
    ::testing::Values(
        RestCase{"Nothing", [](RestTest&) {}, ""},
        RestCase{"ATransferInFlight", [](RestTest& t) { t.send("/slow"); }, "1 request (slow)"},
        RestCase{"AHeldReply",
                 [](RestTest& t) {
                   t.send("/held");
                   // Waits until the handler holds the request. Rest then comes with its reply
                   // still outstanding.
                   ASSERT_TRUE(t.driver.waitFor([] { return HeldRequests::count() == 1; }));
                   ASSERT_TRUE(t.driver.waitForRest());
                 },
                 ""},
        RestCase{"AHeldReplyBesideOneInFlight",
                 [](RestTest& t) {
                   t.send("/held");
                   ASSERT_TRUE(t.driver.waitFor([] { return HeldRequests::count() == 1; }));
                   // The slow request beside the held one is the one named.
                   t.send("/slow");
                 },
                 "1 request (slow)"},
        RestCase{"ATaskOnASerialQueue", [](RestTest& t) { t.queue->async([&t] { t.gate.wait(); }); },
                 "1 task (the queue rest-test)"},
        RestCase{"AQueueTaskWaitingForAHeldReply",
                 [](RestTest& t) {
                   t.sendFromTheQueue("/held");
                   ASSERT_TRUE(t.driver.waitFor([] { return HeldRequests::count() == 1; }));
                   // A queue task blocked on a held reply does not stop rest either.
                   ASSERT_TRUE(t.driver.waitForRest());
                 },
                 ""},
        RestCase{"AQueueTaskWaitingForAReplyOnTheWire", [](RestTest& t) { t.sendFromTheQueue("/slow"); },
                 "1 request (slow)"},
        RestCase{"AStoreWriteUnderWay",
                 [](RestTest& t) {
                   // Every store write now blocks on the gate until the test opens it.
                   sys::StoreWriter::setGateForTesting([&t] { t.gate.wait(); });
                   t.store.submit([] { return true; });
                 },
                 "1 task (a store's write)"},
        RestCase{"APostedTask", [](RestTest&) { sys::MainQueue::async([] {}); }, "work on the main loop"},
        RestCase{"APushAnimation",
                 [](RestTest& t) {
                   auto nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
                   t.window->setRootViewController(nav);
                   // Lets the new root settle first, so only the push animation's timer is left to
                   // name.
                   t.driver.waitForRest();
                   nav->pushViewController(std::make_shared<ViewController>(), true);
                   t.driver.settle();
                 },
                 "a timer due in 0.35 s"},
        RestCase{"AToastShown", [](RestTest& t) { t.showMessage(ProgressOverlayMode::CustomView); },
                 "a passing message (已完成)"},
        RestCase{"ALoadingLookShown", [](RestTest& t) { t.showMessage(ProgressOverlayMode::Indeterminate); }, ""},
        RestCase{"AOneShotTimerDueIn1s",
                 [](RestTest&) { sys::RunLoop::main().scheduleTimer(sys::Seconds(1), false, [](sys::Timer&) {}); },
                 "a timer due in 1.00 s"},
        RestCase{"AOneShotTimerDueIn10s",
                 [](RestTest&) { sys::RunLoop::main().scheduleTimer(sys::Seconds(10), false, [](sys::Timer&) {}); },
                 ""},
        RestCase{"ARepeatingTimerOnly",
                 [](RestTest&) { sys::RunLoop::main().scheduleTimer(sys::Seconds(0.5), true, [](sys::Timer&) {}); },
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Time passes on the virtual clock only while nothing away from the main loop
// runs: a reply on the wire is waited for in real time, never stood in for.
TEST_F(RestTest, TheClockStandsWhileAReplyIsOnTheWireAndMovesOnOnlyAsFarAsIsDue) {
  auto& loop = sys::RunLoop::main();
  int fired = 0;
  loop.scheduleTimer(sys::Seconds(1), false, [&](sys::Timer&) { ++fired; });
  loop.scheduleTimer(sys::Seconds(30), false, [&](sys::Timer&) { ++fired; });
  const auto start = loop.now();
  send("/slow");
  // With the reply held back by the gate, the wait gives up at its limit and the virtual clock has
  // not moved.
  EXPECT_FALSE(driver.waitForRest(0.2));
  EXPECT_EQ(loop.now(), start);
  EXPECT_EQ(fired, 0);
  gate.open();
  // Rest comes once the 1-second timer has fired. The 30-second one is not waited for, so the
  // clock moves exactly 1 s.
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(replies, 1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(loop.now() - start, std::chrono::seconds(1));
}

TEST_F(RestTest, AHeldReplyLetsTheClockMoveAndItsReleaseIsWaitedFor) {
  auto& loop = sys::RunLoop::main();
  int fired = 0;
  loop.scheduleTimer(sys::Seconds(1.5), false, [&](sys::Timer&) { ++fired; });
  send("/held");
  // The held reply does not stop time, so the 1.5-second timer fires before rest.
  ASSERT_TRUE(driver.waitFor([] { return HeldRequests::count() == 1; }));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(fired, 1);
  // The handler still waits on the gate, so no reply has come.
  EXPECT_EQ(replies, 0);
  gate.open();
  ASSERT_TRUE(driver.waitFor([&] { return replies == 1; }));
  EXPECT_TRUE(Rest::isAtRest());
}

// A queue task that ends wakes the wait: rest comes without a poll, long
// before the wait would read its condition again at its limit.
TEST_F(RestTest, TheEndOfAQueueTaskIsWaitedFor) {
  bool ran = false;
  queue->async([&] {
    gate.wait();
    ran = true;
  });
  const auto start = std::chrono::steady_clock::now();
  // The gate is opened from a thread apart from both the main loop and the queue.
  std::thread([this] { gate.open(); }).detach();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(ran);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::duration<double>(Driver::kGenerousLimit / 3));
}

// A queue task that starts its transfer and then ends leaves no moment in
// which neither counts: a reading paused between what it reads lets another
// thread hand off as far as it can get (to its end, or to where it waits for
// the reading's lock), and still sees one of the two.
TEST_F(RestTest, AQueueTaskHandingOffToItsTransferIsNeverAtRest) {
  auto& activity = sys::Activity::shared();
  // Plays the queue task; the probe below hands it off to a transfer while a reading is paused.
  auto task = activity.begin(sys::Activity::Kind::QueueTask, "the queue hand-off");
  sys::Activity::Token transfer;
  Gate handOffStopped;
  const auto stopped = [&] { handOffStopped.open(); };
  std::thread handOff;
  activity.setReadingProbeForTesting({
      .pause =
          [&] {
            // Later pauses return at once, so only one hand-off happens.
            if (handOff.joinable()) return;
            handOff = std::thread([&] {
              transfer = activity.begin(sys::Activity::Kind::Transfer, "hand-off");
              task.end();
              stopped();
            });
            // Keeps the reading paused until the hand-off has ended or stands waiting for the
            // reading's lock.
            handOffStopped.wait();
          },
      .waitsForLock = stopped,
  });
  // Joins the hand-off and removes the probe when the test's scope ends, before later tests use
  // the shared Activity.
  struct ProbeRemoved {
    std::thread& handOff;
    ~ProbeRemoved() {
      if (handOff.joinable()) handOff.join();
      sys::Activity::shared().setReadingProbeForTesting({});
    }
  } removed{handOff};

  const bool atRestDuringTheHandOff = Rest::isAtRest();
  // The hand-off must be over before the state after it is read.
  handOff.join();
  EXPECT_FALSE(atRestDuringTheHandOff);
  EXPECT_FALSE(Rest::isAtRest());
  // The task has ended, so only the transfer it began is named.
  EXPECT_EQ(Rest::whatRuns(), std::vector<std::string>{"1 request (hand-off)"});
}

// A held request whose client has given up holds back nothing the client
// waits for: a request on the wire beside it is waited for.
struct GivingUp {
  const char* how;
  // Sends a request to "/held" and gives up on it once it is held.
  std::function<void(RestTest&)> holdAndGiveUp;
};

void PrintTo(const GivingUp& c, std::ostream* out) { *out << c.how; }

class AClientGivingUp : public RestTest, public ::testing::WithParamInterface<GivingUp> {};

TEST_P(AClientGivingUp, OnAHeldRequestHidesNoOtherRequestFromTheWait) {
  GetParam().holdAndGiveUp(*this);
  // An ASSERT inside the lambda returns only from the lambda, so the test stops here instead.
  if (HasFatalFailure()) return;
  send("/quick");
  // /quick answers at once, yet it counts as on the wire until its reply is handled.
  EXPECT_FALSE(Rest::isAtRest()) << "the other request is on the wire";
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(replies, 1) << "its reply has been handled";
  // Giving up does not free the held request; the handler still waits on the gate.
  EXPECT_EQ(HeldRequests::count(), 1u) << "the request given up on is still held";
}

// Each giving-up case sends this same request to /held on the test's server.
sys::HttpRequest heldRequest(RestTest& t) {
  sys::HttpRequest request;
  request.url = t.server.url("/held");
  return request;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AClientGivingUp,
    ::testing::Values(
        GivingUp{"Cancelled",
                 [](RestTest& t) {
                   const auto id = sys::HttpClient::shared().send(heldRequest(t), [](const sys::HttpResult&) {});
                   ASSERT_TRUE(t.driver.waitFor([] { return HeldRequests::count() == 1; }));
                   // Cancelled only after the server holds it, so the held request outlives its
                   // client's interest.
                   sys::HttpClient::shared().cancel(id);
                 }},
        GivingUp{"TimedOut",
                 [](RestTest& t) {
                   auto request = heldRequest(t);
                   // Long enough for the request to reach the peer on a loaded machine.
                   request.timeout = sys::Seconds(3);
                   auto failed = std::make_shared<bool>(false);
                   sys::HttpClient::shared().send(request, [failed](const sys::HttpResult& r) { *failed = !r.ok(); });
                   ASSERT_TRUE(t.driver.waitFor([] { return HeldRequests::count() == 1; }));
                   // The callback reports failure once the 3-second timeout has passed.
                   ASSERT_TRUE(t.driver.waitFor([failed] { return *failed; }));
                 }},
        GivingUp{"ItsClientReleased",
                 [](RestTest& t) {
                   auto client = std::make_shared<sys::CurlHttpClient>();
                   client->send(heldRequest(t), [](const sys::HttpResult&) {});
                   ASSERT_TRUE(t.driver.waitFor([] { return HeldRequests::count() == 1; }));
                   // Drops the test's reference to the client while its request is still held.
                   client.reset();
                 }}),
    [](const auto& info) { return std::string(info.param.how); });

TEST_F(RestTest, AMessageThatNeverGoesIsReportedOnceTheLimitHasPassed) {
  showMessage(ProgressOverlayMode::CustomView);
  // The shown message never goes, so the wait ends at its limit and reports it.
  EXPECT_FALSE(driver.waitForRest(0.1));
  EXPECT_EQ(Rest::whatRuns(), std::vector<std::string>{"a passing message (已完成)"});
}

TEST_F(RestTest, AWaitForAConditionEndsAsSoonAsItHolds) {
  auto& loop = sys::RunLoop::main();
  bool shown = false;
  loop.scheduleTimer(sys::Seconds(0.5), false, [&](sys::Timer&) { shown = true; });
  loop.scheduleTimer(sys::Seconds(1.5), false, [](sys::Timer&) {});
  const auto start = loop.now();
  // The wait ends as soon as the 0.5-second timer sets the flag. It does not run on to the
  // 1.5-second timer, so the clock moves 500 ms.
  ASSERT_TRUE(driver.waitFor([&] { return shown; }));
  EXPECT_EQ(loop.now() - start, std::chrono::milliseconds(500));
}

// Work away from the loop that ends just after the condition was looked at
// leaves the condition to be looked at again before any time passes.
TEST_F(RestTest, WorkEndingAsTheConditionIsReadLetsNoTimePass) {
  auto& loop = sys::RunLoop::main();
  // Time passing would fire this timer and move the clock by 1 s.
  loop.scheduleTimer(sys::Seconds(1), false, [](sys::Timer&) {});
  queue->async([this] { gate.wait(); });
  const auto start = loop.now();
  bool ended = false;
  ASSERT_TRUE(driver.waitFor([&] {
    // The second reading sees the task gone and ends the wait.
    if (sys::Activity::shared().count(sys::Activity::Kind::QueueTask) == 0) return true;
    // The first reading opens the gate and drains the queue, so the task ends just after the
    // condition was read as false.
    if (!ended) {
      ended = true;
      gate.open();
      queue->drain();
    }
    return false;
  }));
  // No time passed between the two readings.
  EXPECT_EQ(loop.now(), start);
}

TEST(OperationOfAnAddress, NamesTheGatewayOperationElseThePath) {
  struct Case {
    const char* url;
    const char* operation;
  };
  // functionId is taken from the query and percent-decoded, so order%2Flistn gives order/listn.
  // Without it the path is used without its leading slash and its query. With neither, host and
  // port are used.
  for (const auto& c : {Case{"https://gw.example.com/client?functionId=order%2Flistn&body=%7B%7D", "order/listn"},
                        Case{"http://127.0.0.1:80/client.action?sign=abc&functionId=newUserInfo", "newUserInfo"},
                        Case{"http://127.0.0.1:80/local/getLL?pin=secret", "local/getLL"},
                        Case{"http://127.0.0.1:80/", "127.0.0.1:80"},
                        Case{"https://host.example.com", "host.example.com"}}) {
    EXPECT_EQ(sys::operationOf(c.url), c.operation) << c.url;
  }
}

}  // namespace
}  // namespace mirevo::ui
