/*
 * Tests the loop that RunLoop::main() returns. Most tests run it on a virtual clock, where advance
 * moves time and fires each timer that comes due, and runUntilIdle runs whatever is due now. Some
 * tests spin it with runUntil, which waits for a condition or a timeout, or with run, which lasts
 * until stop; a few switch it to the real clock with useRealClock. The tests also cover run-loop
 * modes, delayed performs keyed by owner and name, tasks that MainQueue posts from other threads,
 * and the task statistics.
 */
#include "platform/sys/RunLoop.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/DispatchQueue.h"

namespace mirevo::sys {
namespace {

using namespace std::chrono_literals;

class RunLoopTest : public ::testing::Test {
 protected:
  // Every test uses the loop that RunLoop::main() returns; a test that calls useRealClock switches
  // this same loop to wall time.
  RunLoop& loop = RunLoop::main();
  // Each callback pushes a name when it runs, so comparing the whole vector checks the order as
  // well as the count.
  std::vector<std::string> fired;
};

TEST_F(RunLoopTest, AdvanceFiresTimersInTimeOrderIncludingOnesScheduledByWhatFired) {
  // Kept so the test can check that a one-shot timer reports itself invalid once it has fired.
  auto late = loop.scheduleTimer(3s, false, [&](Timer&) { fired.push_back("late"); });
  auto early = loop.scheduleTimer(1s, false, [&](Timer&) {
    fired.push_back("early");
    // Scheduled while early fires at 1s, so it is due at 2s, inside the 2.5s advance and before
    // late at 3s; advance must fire timers added during it.
    loop.scheduleTimer(1s, false, [&](Timer&) { fired.push_back("child"); });
  });
  loop.advance(2.5s);
  EXPECT_EQ(fired, (std::vector<std::string>{"early", "child"}));
  // Reaches exactly 3s, and a timer due on that boundary fires.
  loop.advance(0.5s);
  EXPECT_EQ(fired, (std::vector<std::string>{"early", "child", "late"}));
  EXPECT_FALSE(late->isValid());
}

TEST_F(RunLoopTest, TimersOfOneInstantFireInScheduleOrder) {
  loop.scheduleTimer(1s, false, [&](Timer&) { fired.push_back("a"); });
  loop.scheduleTimer(1s, false, [&](Timer&) { fired.push_back("b"); });
  // Both are due at the same instant, so the order they were scheduled in breaks the tie.
  loop.advance(1s);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachIntervalUntilInvalidated) {
  int ticks = 0;
  auto timer = loop.scheduleTimer(5s, true, [&](Timer&) { ++ticks; });
  // It fires at 5s, 10s and 15s; the next tick, at 20s, lies past 16s, so ticks is 3.
  loop.advance(16s);
  EXPECT_EQ(ticks, 3);
  // After invalidate, none of the later intervals fire.
  timer->invalidate();
  loop.advance(20s);
  EXPECT_EQ(ticks, 3);
}

TEST_F(RunLoopTest, TimerCanInvalidateItselfWhileFiring) {
  int ticks = 0;
  loop.scheduleTimer(1s, true, [&](Timer& t) {
    // Invalidating from inside the callback stops the repeat; without it, ten ticks would fire
    // over the 10s advance.
    if (++ticks == 2) t.invalidate();
  });
  loop.advance(10s);
  EXPECT_EQ(ticks, 2);
}

TEST_F(RunLoopTest, DefaultModeTimerWaitsWhileTrackingAndCommonModeTimerDoesNot) {
  int defaultTicks = 0;
  int commonTicks = 0;
  loop.scheduleTimer(1s, true, [&](Timer&) { ++defaultTicks; }, RunLoopMode::Default);
  loop.scheduleTimer(1s, true, [&](Timer&) { ++commonTicks; }, RunLoopMode::Common);
  // In Tracking mode only the Common timer is eligible to fire.
  loop.setCurrentMode(RunLoopMode::Tracking);
  loop.advance(3s);
  EXPECT_EQ(defaultTicks, 0);
  EXPECT_EQ(commonTicks, 3);
  loop.setCurrentMode(RunLoopMode::Default);
  // The Default timer has missed three intervals, yet it fires once, not once for each interval it
  // missed.
  loop.runUntilIdle();
  EXPECT_EQ(defaultTicks, 1) << "an overdue timer fires once when its mode returns";
}

TEST_F(RunLoopTest, DelayedCallsCancelByOwnerAndByKey) {
  int a = 0;
  int b = 0;
  int c = 0;
  int ownerA = 0;
  int ownerB = 0;
  loop.performAfter(&ownerA, "hide", 1s, [&] { ++a; });
  loop.performAfter(&ownerA, "show", 1s, [&] { ++b; });
  loop.performAfter(&ownerB, "hide", 1s, [&] { ++c; });
  // Cancels only the pair ownerA and "hide"; ownerA's "show" and ownerB's "hide" still run.
  loop.cancelPerform(&ownerA, "hide");
  loop.advance(2s);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 1);

  loop.performAfter(&ownerA, "x", 1s, [&] { ++a; });
  loop.performAfter(&ownerA, "y", 1s, [&] { ++a; });
  // Drops every pending perform of ownerA, whatever its key.
  loop.cancelPerforms(&ownerA);
  loop.advance(2s);
  EXPECT_EQ(a, 0);
}

TEST_F(RunLoopTest, PostedTasksFromOtherThreadsRunOnTheMainThread) {
  std::atomic<bool> ranOnMain{false};
  // The worker posts the task; the flag records whether the task ran on the loop's main thread.
  std::thread worker([&] { MainQueue::async([&] { ranOnMain = loop.isMainThread(); }); });
  worker.join();
  // The posted task runs only once the loop is spun; 30s is only a ceiling.
  EXPECT_TRUE(loop.runUntil([&] { return ranOnMain.load(); }, 30s));
}

TEST_F(RunLoopTest, AsyncAndWaitRunsInlineOnMainAndWaitsFromOtherThreads) {
  bool inlineRan = false;
  // On the main thread the task runs inline before asyncAndWait returns, with no loop run.
  MainQueue::asyncAndWait([&] { inlineRan = true; });
  EXPECT_TRUE(inlineRan);

  std::atomic<bool> workerSawResult{false};
  int value = 0;
  std::thread worker([&] {
    // From another thread, asyncAndWait blocks until the main loop has run the task, so value is
    // already 42 when it returns.
    MainQueue::asyncAndWait([&] { value = 42; });
    workerSawResult = (value == 42);
  });
  // The worker can finish only after the main loop runs its task, so the loop is spun before join;
  // joining first would block.
  EXPECT_TRUE(loop.runUntil([&] { return workerSawResult.load(); }, 30s));
  worker.join();
}

TEST_F(RunLoopTest, RunUntilGivesUpAfterItsTimeout) {
  const auto start = std::chrono::steady_clock::now();
  // The predicate never holds, so runUntil returns false, and only after the full 0.1s of real
  // time.
  EXPECT_FALSE(loop.runUntil([] { return false; }, 0.1s));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
}

TEST_F(RunLoopTest, StopEndsAWaitingRunUntilAndTheRunAroundIt) {
  // As when the application is told to quit while it lets a long time pass.
  loop.useRealClock();
  bool waitEnded = false;
  std::atomic<bool> waiting{false};
  // The posted task starts a nested runUntil with a huge limit; the stop must end both that wait
  // and the outer run.
  loop.post([&] {
    waiting = true;
    EXPECT_FALSE(loop.runUntil([] { return false; }, 100000s));
    waitEnded = true;
  });
  std::thread stopper([&] {
    while (!waiting) std::this_thread::yield();
    loop.stop();
  });
  const auto start = std::chrono::steady_clock::now();
  // Returns only once the stop has ended the nested wait and this run.
  loop.run();
  stopper.join();
  EXPECT_TRUE(waitEnded);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "far short of the wait's own limit";
  // The request was used up: the next wait is not cut short.
  const auto again = std::chrono::steady_clock::now();
  EXPECT_FALSE(loop.runUntil([] { return false; }, 0.05s));
  EXPECT_GE(std::chrono::steady_clock::now() - again, 50ms);
}

// As when the application is told to quit while a timer set for every key
// of a long text is due: the stop is taken before the rest of them, while
// what was posted still runs.
TEST_F(RunLoopTest, AStopIsTakenBeforeTheTimersThatAreDueButAfterThePostedTasks) {
  // A zero delay makes this timer and the three below due at the same instant.
  loop.scheduleTimer(0s, false, [&](Timer&) {
    fired.push_back("stopping");
    loop.stop();
    // Posted after the stop, yet it still runs before run returns, while the three due timers are
    // held back.
    loop.post([&] { fired.push_back("posted"); });
  });
  // Scheduled after the stopping timer, so at that shared instant they come after it.
  for (int i = 0; i < 3; ++i) loop.scheduleTimer(0s, false, [&](Timer&) { fired.push_back("due"); });
  loop.run();
  EXPECT_EQ(fired, (std::vector<std::string>{"stopping", "posted"}));
  // Taken by the run, the stop holds no timer back any more.
  loop.runUntilIdle();
  EXPECT_EQ(fired, (std::vector<std::string>{"stopping", "posted", "due", "due", "due"}));
}

TEST_F(RunLoopTest, RealClockRunFiresTimersAndStops) {
  loop.useRealClock();
  // On the real clock this fires after about 20ms of wall time, and its stop ends the run.
  loop.scheduleTimer(0.02s, false, [&](Timer&) { loop.stop(); });
  loop.run();
  // now() has to cover at least the timer's 20ms delay.
  EXPECT_GE(loop.now(), std::chrono::milliseconds(20));
}

TEST_F(RunLoopTest, TaskStatsRecordTheLongestMainThreadTask) {
  // Clears the count and the longest length, so only the task below is measured.
  loop.resetTaskStats();
  loop.post([] { std::this_thread::sleep_for(30ms); });
  loop.runUntilIdle();
  EXPECT_EQ(loop.taskStats().count, 1u);
  // One task was counted, and its length covers at least the 30ms it slept.
  EXPECT_GE(loop.taskStats().longest, 30ms);
}

// A task's length tells whether it blocked the main thread; a machine busy
// with other work stretches it without it blocking, so the time the thread
// waited for a processor is left out.
TEST_F(RunLoopTest, TaskStatsLeaveOutTheWaitForAProcessor) {
  // The test applies only where the system counts, for each thread, the time it waited for a
  // processor.
  if (!std::ifstream("/proc/thread-self/schedstat")) GTEST_SKIP() << "the system does not count that wait";
  cpu_set_t saved;
  // Saves this thread's processor set so it can be restored at the end.
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  // Keeps the thread to the processor it is on now, so the rival below competes for that one.
  CPU_SET(sched_getcpu(), &one);
  if (sched_setaffinity(0, sizeof one, &one) != 0) GTEST_SKIP() << "this thread cannot be kept to one processor";
  // A rival on the same processor takes about half of it while the task runs.
  std::atomic<bool> rivalRuns{true};
  // Created after the pinning, the rival inherits the one-processor set and spins on the same
  // processor.
  std::thread rival([&] {
    while (rivalRuns) {
    }
  });
  // Thread CPU time, which does not grow while the thread waits for the processor.
  const auto cpuTime = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  };
  std::chrono::steady_clock::duration stretched{};
  loop.resetTaskStats();
  loop.post([&] {
    const auto start = std::chrono::steady_clock::now();
    // Spins until this thread has used 50ms of processor time, however long that takes in wall
    // time.
    const auto worked = cpuTime() + 50ms;
    while (cpuTime() < worked) {
    }
    stretched = std::chrono::steady_clock::now() - start;
  });
  loop.runUntilIdle();
  rivalRuns = false;
  rival.join();
  // Restores the processor set saved above.
  sched_setaffinity(0, sizeof saved, &saved);

  // With the rival sharing the processor, the task took well over 50ms of wall time; if it did
  // not, the check below would prove nothing.
  ASSERT_GT(stretched, 75ms) << "the rival took its share of the processor";
  EXPECT_GE(loop.taskStats().longest, 50ms);
  // Had the wait been counted, longest would come close to stretched, above 75ms.
  EXPECT_LT(loop.taskStats().longest, 75ms) << "50 ms of work, however long it waited for the processor";
}

TEST_F(RunLoopTest, WallClockMovesWithTheVirtualClock) {
  const auto before = loop.wallNow();
  loop.advance(3600s);
  // advance moves wallNow by the same 3600s that it moves the virtual clock.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(loop.wallNow() - before).count(), 3600);
}

TEST_F(RunLoopTest, FractionalSecondsAddUpExactly) {
  // 0.3 and 0.7 are not exact in binary; truncating them would lose a nanosecond each time.
  const Nanos start = loop.now();
  // Ten steps of 0.3s and one of 0.7s add up to exactly 3.7s, which is 3,700,000,000 ns.
  for (int i = 0; i < 10; ++i) loop.advance(Seconds(0.3));
  loop.advance(Seconds(0.7));
  EXPECT_EQ(loop.now() - start, Nanos(3'700'000'000));
}

}  // namespace
}  // namespace mirevo::sys
