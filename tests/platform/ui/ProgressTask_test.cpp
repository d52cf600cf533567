/*
 * Checks ProgressTask::showWhileExecuting. It shows the overlay, runs the given work away from the
 * main thread, and passes each progress value to the overlay through the main loop. When the work
 * ends it hides the overlay, and the fixture's HideCounter tallies the hide report. Sleeps inside
 * the task follow the run loop's virtual clock unless the test switches to the real clock.
 * Resetting the run loop ends a sleep with false and no hide. Tests either pump the main loop with
 * runUntil or step the clock with the driver.
 */
#include "platform/ui/ProgressTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ui/ProgressOverlay.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

class HideCounter : public ProgressOverlayDelegate {
 public:
  int hidden = 0;
  void hudWasHidden(ProgressOverlay&) override { ++hidden; }
};

class ProgressTaskTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    overlay = std::make_shared<ProgressOverlay>(Rect{0, 0, 320, 568});
    overlay->delegate = counter;
    window->addSubview(overlay);
  }
  std::shared_ptr<ProgressOverlay> overlay;
  // Built as a member, before SetUp runs, so the delegate assignment in SetUp gets a live object.
  std::shared_ptr<HideCounter> counter = std::make_shared<HideCounter>();
};

TEST_F(ProgressTaskTest, TaskRunsOffTheMainThreadAndTheOverlayHidesAfterIt) {
  // Both flags are written on the task's thread and read on the test thread, hence atomic. onMain
  // starts true, so the check fails if the task never runs.
  std::atomic<bool> ran{false};
  std::atomic<bool> onMain{true};
  ProgressTask::showWhileExecuting(
      overlay,
      [&](ProgressTask&) {
        onMain = sys::RunLoop::main().isMainThread();
        ran = true;
      },
      false);
  EXPECT_TRUE(overlay->loading);
  // Runs the main loop for up to 30 seconds until the single hide has been reported.
  ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return counter->hidden == 1; }, sys::Seconds(30)));
  EXPECT_TRUE(ran);
  EXPECT_FALSE(onMain);
}

TEST_F(ProgressTaskTest, SleepsFollowTheRunLoopClockAndProgressArrivesOnTheMainLoop) {
  std::atomic<bool> onMainThread{true};
  ProgressTask::showWhileExecuting(
      overlay,
      [&](ProgressTask& task) {
        onMainThread = sys::RunLoop::main().isMainThread();
        task.setProgress(0.25f);
        task.sleep(sys::Seconds(0.1));
        task.setProgress(0.5f);
        task.sleep(sys::Seconds(0.1));
        task.setProgress(1.0f);
      },
      false);
  EXPECT_TRUE(overlay->loading);
  EXPECT_EQ(overlay->progress, 0.0f);  // handed over, not yet taken
  driver.settle();
  EXPECT_EQ(overlay->progress, 0.25f);
  EXPECT_FALSE(onMainThread);

  // 0.099 is just short of the task's 0.1-second sleep, so the second value has not been set yet.
  driver.advance(0.099);
  EXPECT_EQ(overlay->progress, 0.25f);
  driver.advance(0.001);
  EXPECT_EQ(overlay->progress, 0.5f);
  EXPECT_EQ(counter->hidden, 0);
  // After the second sleep the task sets 1.0 and ends. The hide is not animated, so it is reported
  // in the same step.
  driver.advance(0.1);
  EXPECT_EQ(overlay->progress, 1.0f);
  EXPECT_EQ(counter->hidden, 1);
  EXPECT_FALSE(overlay->loading);
}

TEST_F(ProgressTaskTest, OverlayAlreadyUpIsNotShownAgain) {
  overlay->show(false);
  // The last argument asks for animation. The task sleeps one virtual second before the hide
  // begins.
  ProgressTask::showWhileExecuting(overlay, [](ProgressTask& task) { task.sleep(sys::Seconds(1)); }, true);
  EXPECT_FALSE(overlay->layer().animationForKey("opacity"));  // no second fade-in
  driver.advance(1);
  // The animated hide has started; its report comes 0.9 seconds later, as in the overlay's own
  // test.
  EXPECT_DOUBLE_EQ(overlay->alpha(), 0.02);  // fading out
  driver.advance(0.9);
  EXPECT_EQ(counter->hidden, 1);
}

TEST_F(ProgressTaskTest, ResettingTheRunLoopEndsASleepingTaskWithoutAHide) {
  // Stays -1 until the task stores 1 for a sleep that ran its length or 0 for one cut short.
  std::atomic<int> sleepResult{-1};
  ProgressTask::showWhileExecuting(
      overlay, [&](ProgressTask& task) { sleepResult = task.sleep(sys::Seconds(10)) ? 1 : 0; }, false);
  // Cuts the 10-second sleep short; the sleep then returns false.
  sys::RunLoop::main().resetForTesting();
  ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return sleepResult >= 0; }, sys::Seconds(30)));
  EXPECT_EQ(sleepResult, 0);
  // A further virtual second passes and the ended task still reports no hide.
  driver.advance(1);
  EXPECT_EQ(counter->hidden, 0);
}

TEST_F(ProgressTaskTest, OnTheRealClockTheThreadSleepsForReal) {
  // The 0.05-second sleep now takes wall time, which is measured with steady_clock below.
  sys::RunLoop::main().useRealClock();
  const auto start = std::chrono::steady_clock::now();
  ProgressTask::showWhileExecuting(
      overlay,
      [](ProgressTask& task) {
        task.setProgress(0.5f);
        task.sleep(sys::Seconds(0.05));
      },
      false);
  ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return counter->hidden == 1; }, sys::Seconds(30)));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_EQ(overlay->progress, 0.5f);
}

}  // namespace
}  // namespace mirevo::ui
