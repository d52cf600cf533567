/*
 * Checks where a touch goes: hidden, nearly transparent, covered or out-of-bounds views cannot be
 * tapped, a disabled control passes a touch that lands on it to the view behind, and a tap
 * recognizer consults its delegate before taking a touch. Driver.tap aims at a view and refuses
 * when that view would not get the touch, while tapAt sends a touch to a bare window point;
 * Recorder counts the touches that end or are cancelled at a view.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// Counts the touches that reach it.
struct Recorder : View {
  using View::View;
  int ended = 0, cancelled = 0;
  void touchesEnded(const TouchSet&, const Event*) override { ++ended; }
  void touchesCancelled(const TouchSet&, const Event*) override { ++cancelled; }
};

class HitTest : public testing::UiTest {
 protected:
  // Adds a titled button to the root view whose touch-up-inside increments *taps; the int must
  // outlive the button, since the action keeps the raw pointer.
  std::shared_ptr<Button> button(Rect frame, int* taps) {
    auto b = std::make_shared<Button>(frame);
    b->setTitle("Go");
    b->addAction([taps](Control&) { ++*taps; }, kControlEventTouchUpInside);
    rootView()->addSubview(b);
    return b;
  }
};

TEST_F(HitTest, HiddenTransparentAndCoveredViewsCannotBeTapped) {
  int taps = 0;
  auto b = button({10, 100, 100, 44}, &taps);
  ASSERT_TRUE(driver.tap(b));
  EXPECT_EQ(taps, 1);

  b->setHidden(true);
  EXPECT_FALSE(driver.tap(b));
  b->setHidden(false);

  // A view this transparent counts as not visible to the driver, so the tap fails until the alpha
  // is restored.
  b->setAlpha(0.005);
  EXPECT_FALSE(driver.tap(b));
  b->setAlpha(1);

  // Spans y 90 to 190, over the whole button (y 100 to 144), and takes touches itself, so the tap
  // is refused with a "takes no touch" reason.
  auto cover = std::make_shared<View>(Rect{0, 90, 320, 100});
  rootView()->addSubview(cover);
  EXPECT_FALSE(driver.tap(b));
  EXPECT_NE(driver.lastError().find("takes no touch"), std::string::npos) << driver.lastError();
  // A cover that takes no touches lets them through.
  cover->userInteractionEnabled = false;
  EXPECT_TRUE(driver.tap(b));
  EXPECT_EQ(taps, 2);
}

TEST_F(HitTest, AViewOutsideItsSuperviewsBoundsIsNotHit) {
  auto box = std::make_shared<View>(Rect{0, 100, 100, 100});
  rootView()->addSubview(box);
  int taps = 0;
  auto b = std::make_shared<Button>(Rect{150, 10, 50, 30});
  b->addAction([&](Control&) { ++taps; }, kControlEventTouchUpInside);
  box->addSubview(b);
  // The button starts at x 150 inside a box only 100 wide, so it lies outside the box's bounds and
  // no touch reaches it.
  EXPECT_FALSE(driver.tap(b));
  EXPECT_EQ(taps, 0);
}

TEST_F(HitTest, DisabledControlPassesTheTouchToTheViewBehindIt) {
  auto back = std::make_shared<Recorder>(Rect{0, 100, 320, 100});
  rootView()->addSubview(back);
  int taps = 0;
  auto b = std::make_shared<Button>(Rect{10, 10, 100, 44});
  b->addAction([&](Control&) { ++taps; }, kControlEventTouchUpInside);
  back->addSubview(b);
  b->setEnabled(false);
  // Aimed at the disabled button, the tap is refused and touches nothing.
  EXPECT_FALSE(driver.tap(b));
  // The frame in the message is in window coordinates: the button's (10, 10) plus its superview's
  // origin (0, 100).
  EXPECT_EQ(driver.lastError(), "tap: Button (10, 110, 100, 44) is disabled");
  EXPECT_EQ(back->ended, 0);
  // A touch that lands there all the same goes on to the view behind.
  ASSERT_TRUE(driver.tapAt({60, 132}));
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(back->ended, 1);
}

class ReceiveGate : public GestureRecognizerDelegate {
 public:
  bool allow = true;
  int asked = 0;
  bool shouldReceiveTouch(GestureRecognizer&, const Touch&) override {
    ++asked;
    return allow;
  }
};

TEST_F(HitTest, TapRecognizerAsksItsDelegateAndCancelsTheViewsTouch) {
  auto v = std::make_shared<Recorder>(Rect{0, 100, 320, 100});
  rootView()->addSubview(v);
  auto tap = std::make_shared<TapGestureRecognizer>();
  int recognized = 0;
  tap->addAction([&](GestureRecognizer& gr) {
    EXPECT_EQ(gr.state(), GestureState::Ended);
    ++recognized;
  });
  auto gate = std::make_shared<ReceiveGate>();
  tap->delegate = gate;
  v->addGestureRecognizer(tap);

  ASSERT_TRUE(driver.tap(v));
  // While the gate allows, the recognizer ends and the view's own touch is cancelled rather than
  // ended.
  EXPECT_EQ(recognized, 1);
  EXPECT_EQ(v->cancelled, 1);
  EXPECT_EQ(v->ended, 0);

  // Once refused, the recognizer never gets the touch, so the view's touch ends normally; the gate
  // is asked on both taps.
  gate->allow = false;
  ASSERT_TRUE(driver.tap(v));
  EXPECT_EQ(recognized, 1);
  EXPECT_EQ(v->ended, 1);
  EXPECT_EQ(gate->asked, 2);
}

TEST_F(HitTest, ButtonActionWinsOverATapRecognizerOfItsSuperview) {
  auto panel = std::make_shared<View>(Rect{0, 100, 320, 200});
  rootView()->addSubview(panel);
  int recognized = 0;
  auto tap = std::make_shared<TapGestureRecognizer>();
  tap->addAction([&](GestureRecognizer&) { ++recognized; });
  panel->addGestureRecognizer(tap);
  int taps = 0;
  auto b = std::make_shared<Button>(Rect{10, 10, 100, 44});
  b->addAction([&](Control&) { ++taps; }, kControlEventTouchUpInside);
  panel->addSubview(b);
  ASSERT_TRUE(driver.tap(b));
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(recognized, 0);
  // (200, 250) lies inside the panel but clear of the button, so the panel's recognizer takes this
  // tap.
  ASSERT_TRUE(driver.tapAt({200, 250}));
  EXPECT_EQ(recognized, 1);
}

}  // namespace
}  // namespace mirevo::ui
