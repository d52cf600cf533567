/*
 * Checks a repeating timer and a small undo stack. The timer's ticks follow the main run loop's
 * clock, but its handler runs on the given dispatch queue. Tests move time by hand: they step the
 * loop's clock and then drain the queue so due ticks run, so counts follow from the chosen step
 * sizes, not from real time. The handler receives the timer itself and may cancel it from within.
 */
#include "platform/sys/DispatchTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sys/UndoManager.h"

namespace mirevo::sys {
namespace {

using namespace std::chrono_literals;

// What the timer's handler saw, for a test on the main thread to read once
// the queue has run dry.
struct Ticks {
  // Guards seen, which the handler fills from queue threads.
  std::mutex mutex;
  std::vector<int> seen;
  // running counts handlers inside their body at this moment; overlaps counts each time a second
  // one entered.
  std::atomic<int> running{0};
  std::atomic<int> overlaps{0};
  std::atomic<bool> onMainThread{false};

  void add(int n) {
    std::lock_guard lock(mutex);
    seen.push_back(n);
  }
  size_t count() {
    std::lock_guard lock(mutex);
    return seen.size();
  }
};

class DispatchTimerTest : public ::testing::Test {
 protected:
  // Lets the loop's clock move, then lets the queue run what fell due.
  static void advance(double seconds) {
    // The order matters. Moving the clock makes ticks due, draining runs their handlers on the
    // queue, and running the loop until idle finishes any work posted back to the main thread.
    RunLoop::main().advance(Seconds(seconds));
    DispatchQueue::global().drain();
    RunLoop::main().runUntilIdle();
  }
};

TEST_F(DispatchTimerTest, TicksAtOnceThenEveryIntervalOfTheLoopsClockOnItsQueue) {
  Ticks ticks;
  int counter = 0;
  auto timer = DispatchTimer::start(DispatchQueue::global(), Seconds(1), [&](DispatchTimer&) {
    if (RunLoop::main().isMainThread()) ticks.onMainThread = true;
    ticks.add(++counter);
  });
  DispatchQueue::global().drain();
  EXPECT_EQ(ticks.count(), 1u) << "the first tick comes at once";
  // No tick is due at 0.99 s. The next 0.01 s reaches 1 s and the second tick, and three more
  // seconds add ticks at 2, 3 and 4 s, five in all.
  advance(0.99);
  EXPECT_EQ(ticks.count(), 1u);
  advance(0.01);
  EXPECT_EQ(ticks.count(), 2u);
  advance(3);
  EXPECT_EQ(ticks.count(), 5u);
  EXPECT_FALSE(ticks.onMainThread);
  timer->cancel();
}

TEST_F(DispatchTimerTest, CancelledFromItsHandlerItTicksNoMoreAndLetsGo) {
  Ticks ticks;
  int counter = 0;
  std::weak_ptr<DispatchTimer> weak;
  {
    auto timer = DispatchTimer::start(DispatchQueue::global(), Seconds(1), [&](DispatchTimer& self) {
      ticks.add(++counter);
      // Ticks at 0, 1 and 2 s bring counter to 3, so cancelling here leaves three however far the
      // clock moves.
      if (counter == 3) self.cancel();
    });
    // Only a weak reference survives the block, so whether the timer lives on is up to the timer
    // itself.
    weak = timer;
  }
  advance(10);
  EXPECT_EQ(ticks.count(), 3u);
  // One more step lets the cancelled timer release its hold on itself, after which the weak
  // reference expires.
  advance(1);
  EXPECT_TRUE(weak.expired()) << "a cancelled timer is not kept alive";
}

TEST_F(DispatchTimerTest, KeepsItselfAliveWhileRunning) {
  Ticks ticks;
  int counter = 0;
  // The returned handle is discarded, yet ticks at 0, 1 and 2 s still come, because a running
  // timer holds itself.
  DispatchTimer::start(DispatchQueue::global(), Seconds(1), [&](DispatchTimer&) { ticks.add(++counter); });
  advance(2);
  EXPECT_EQ(ticks.count(), 3u);
}

TEST_F(DispatchTimerTest, TicksDueTogetherRunOneAtATimeInOrder) {
  Ticks ticks;
  int counter = 0;
  auto timer = DispatchTimer::start(DispatchQueue::global(), Seconds(0.1), [&](DispatchTimer&) {
    if (++ticks.running > 1) ++ticks.overlaps;
    std::this_thread::sleep_for(1ms);
    ticks.add(++counter);
    --ticks.running;
  });
  // Forty ticks fall due in one go, faster than the handler runs.
  RunLoop::main().advance(Seconds(4));
  DispatchQueue::global().drain();
  timer->cancel();
  // Ticks fall at 0, 0.1, ... 4.0 s, the first at once plus forty more, 41 in all. seen must read
  // 1 to 41, with no handler having overlapped another.
  ASSERT_EQ(ticks.count(), 41u);
  EXPECT_EQ(ticks.overlaps, 0);
  for (size_t i = 0; i < ticks.seen.size(); ++i) EXPECT_EQ(ticks.seen[i], static_cast<int>(i) + 1);
}

TEST(UndoManager, ReplaysTheNewestActionFirstAndDropsThoseOfGoneTargets) {
  UndoManager undo;
  std::vector<std::string> replayed;
  auto kept = std::make_shared<int>(1);
  auto gone = std::make_shared<int>(2);
  // Actions are kept per target, and one whose target has gone is skipped on undo.
  undo.registerUndoWithTarget(kept, [&] { replayed.push_back("first"); });
  undo.registerUndoWithTarget(gone, [&] { replayed.push_back("of a gone target"); });
  undo.registerUndoWithTarget(kept, [&] { replayed.push_back("newest"); });
  gone.reset();
  while (undo.canUndo()) undo.undo();
  // Replay runs newest first, and the action of the gone target is dropped, not run.
  EXPECT_EQ(replayed, (std::vector<std::string>{"newest", "first"}));

  undo.registerUndoWithTarget(kept, [&] { replayed.push_back("cleared"); });
  undo.removeAllActions();
  EXPECT_FALSE(undo.canUndo());
  // undo on an empty stack does nothing, so replayed keeps its two entries.
  undo.undo();
  EXPECT_EQ(replayed.size(), 2u);
}

}  // namespace
}  // namespace mirevo::sys
