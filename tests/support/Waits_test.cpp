// The tests' waits: what each waits for, and that a wait whose clock stands
// never moves it.
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/sys/DispatchQueue.h"
#include "platform/sys/HttpClient.h"
#include "tests/gateway/LoopbackServer.h"

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;

// A latch the test opens; opened at the latest when it goes, so no queue
// thread waits past the test.
class Latch {
 public:
  ~Latch() { open(); }
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

class Waits : public ::testing::Test {
 protected:
  // A one-shot timer due within a second, as a message's countdown is.
  void scheduleSoonTimer() {
    sys::RunLoop::main().scheduleTimer(sys::Seconds(0.5), false, [this](sys::Timer&) { timerFired = true; });
  }
  bool timerFired = false;
};

TEST_F(Waits, AWaitForRepliesLeavesTheClockWhereItStands) {
  auto& loop = sys::RunLoop::main();
  scheduleSoonTimer();
  // A queue task that waits for what the test holds on purpose, as one
  // waiting for a held reply does.
  Latch held;
  sys::DispatchQueue::global().async([&held] {
    sys::Activity::TaskWaits waits;
    held.wait();
  });
  const auto before = loop.now();

  EXPECT_TRUE(waitForReplies(2)) << "nothing but what is held runs";
  EXPECT_EQ(loop.now(), before) << "the clock stood";
  EXPECT_FALSE(timerFired);

  held.open();
  sys::DispatchQueue::global().drain();
}

TEST_F(Waits, AWaitForRepliesEndsOnceTheReplyHasBeenHandled) {
  auto& loop = sys::RunLoop::main();
  LoopbackServer server;
  Reply slow = Reply::text("pong");
  slow.delay = 50ms;
  server.reply("/ping", slow);
  scheduleSoonTimer();
  const auto before = loop.now();

  std::optional<sys::HttpResult> result;
  sys::HttpRequest request;
  request.url = server.url("/ping");
  sys::HttpClient::shared().send(request, [&result, &loop, before](const sys::HttpResult& r) {
    EXPECT_EQ(loop.now(), before) << "the reply came in with the clock standing";
    result = r;
  });
  ASSERT_TRUE(waitForReplies());
  ASSERT_TRUE(result.has_value()) << "its completion has run";
  EXPECT_TRUE(result->ok());
  EXPECT_EQ(loop.now(), before);
  EXPECT_FALSE(timerFired);
}

}  // namespace
}  // namespace mirevo::testing
