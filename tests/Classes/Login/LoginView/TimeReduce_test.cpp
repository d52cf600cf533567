/*
 * Drives the get-code countdown on the main run loop's test clock. A countdown starts from the
 * seconds already used. It disables the button, gives it the resend title, shows the remaining
 * seconds in the label, and restores all three when time runs out. The fixture's advance moves
 * that clock and then settles, draining the global queue before the main loop so that ticks
 * scheduled off the main thread reach the screen. The free tests cover how the last code's age is
 * read back from user defaults and how the remaining seconds are formatted.
 */
#include "Classes/Login/LoginView/TimeReduce.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/sys/DispatchQueue.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mirevo {
namespace {

// Reads the run loop's wall clock rather than the system clock, so stored dates follow the clock
// that advance moves.
double epochSeconds() {
  return std::chrono::duration<double>(sys::RunLoop::main().wallNow().time_since_epoch()).count();
}

// A get-code button of 80 points with its countdown label, as the forms have them.
class CountdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    button->setTitle("获取验证码");
    label->setHidden(true);
  }
  // Moves the loop's clock, lets the global queue run what fell due and
  // the main thread show it.
  static void advance(double seconds) {
    sys::RunLoop::main().advance(sys::Seconds(seconds));
    settle();
  }
  static void settle() {
    sys::DispatchQueue::global().drain();
    sys::RunLoop::main().runUntilIdle();
  }
  bool counting(const std::string& shown) const {
    return !button->isEnabled() && button->currentTitle() == "后重发" && !label->isHidden() && label->text() == shown;
  }
  bool restored() const { return button->isEnabled() && button->currentTitle() == "获取验证码" && label->isHidden(); }

  std::shared_ptr<ui::Button> button = std::make_shared<ui::Button>(ui::Rect{148, 2, 80, 25});
  std::shared_ptr<ui::Label> label = std::make_shared<ui::Label>(ui::Rect{5, 0, 40, 25});
};

TEST_F(CountdownTest, CountsDownFromWhatIsLeftAndRestoresTheButtonAtTheEnd) {
  struct Case {
    int time;
    const char* first;
    double lastSecond;  // when the last value shows
    const char* last;
  };
  // The first value shown is 60 minus the time already used, and the last value, 01, appears 59
  // minus that time later. With 59 used, 01 shows at once and one more second restores the button.
  const Case cases[] = {{0, "60秒", 59, "01秒"}, {45, "15秒", 14, "01秒"}, {59, "01秒", 0, "01秒"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    TimeReduce::timeingUpWithLabel(label, c.time, button);
    settle();
    EXPECT_TRUE(counting(c.first)) << label->text();
    EXPECT_EQ(button->titleEdgeInsets().left, 35);
    EXPECT_EQ(button->titleEdgeInsets().right, 5);
    advance(c.lastSecond);
    EXPECT_TRUE(counting(c.last)) << label->text();
    advance(1);
    EXPECT_TRUE(restored());
    EXPECT_EQ(button->titleEdgeInsets().left, 0);
  }

  TimeReduce::timeingUpWithLabel(label, 60, button);
  settle();
  EXPECT_TRUE(restored()) << "nothing left: the first tick restores";
}

TEST_F(CountdownTest, ANewCountdownOnAButtonReplacesTheRunningOne) {
  TimeReduce::timeingUpWithLabel(label, 0, button);
  advance(10);
  ASSERT_TRUE(counting("50秒"));
  // Restarting after 10 seconds begins again at 60. Fifty seconds later, when the first countdown
  // would have ended, 10 seconds are still left.
  TimeReduce::timeingUpWithLabel(label, 0, button);
  settle();
  EXPECT_TRUE(counting("60秒"));
  advance(50);
  EXPECT_TRUE(counting("10秒")) << "the first countdown's end does not restore the button";
  advance(10);
  EXPECT_TRUE(restored());
}

TEST_F(CountdownTest, CountdownsOnTwoButtonsRunSideBySide) {
  auto other = std::make_shared<ui::Button>(ui::Rect{0, 0, 80, 25});
  auto otherLabel = std::make_shared<ui::Label>();
  TimeReduce::timeingUpWithLabel(label, 0, button);
  TimeReduce::timeingUpWithLabel(otherLabel, 30, other);
  advance(5);
  EXPECT_TRUE(counting("55秒"));
  EXPECT_EQ(otherLabel->text(), "25秒");
}

TEST(TimeReduce, TheLastCodesAgeIsTruncatedAndCountsEitherWay) {
  auto& defaults = sys::UserDefaults::standardUserDefaults();
  EXPECT_EQ(TimeReduce::getLastTime(), 0) << "no code asked for yet";
  struct Case {
    double storedAgo;
    int age;
  };
  // Ages are truncated, a stored date in the future counts by its distance, and a huge age is
  // clamped to the largest int.
  for (const Case c : {Case{30.9, 30}, Case{0.4, 0}, Case{61, 61}, Case{-20.5, 20}, Case{1e12, 2147483647}}) {
    SCOPED_TRACE(c.storedAgo);
    defaults.setDouble("lastCodeDate", epochSeconds() - c.storedAgo);
    EXPECT_EQ(TimeReduce::getLastTime(), c.age);
  }
  // setLastTime stores the run loop's current time, so moving that clock 20 seconds gives an age
  // of 20.
  TimeReduce::setLastTime();
  sys::RunLoop::main().advance(sys::Seconds(20));
  EXPECT_EQ(TimeReduce::getLastTime(), 20);
}

TEST(TimeReduce, SecondsLeftHaveAtLeastTwoDigits) {
  EXPECT_EQ(TimeReduce::secondsLeftText(60), "60秒");
  EXPECT_EQ(TimeReduce::secondsLeftText(5), "05秒");
  EXPECT_EQ(TimeReduce::secondsLeftText(0), "00秒");
}

}  // namespace
}  // namespace mirevo
