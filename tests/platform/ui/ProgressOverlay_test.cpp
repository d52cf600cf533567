/*
 * Checks the progress overlay inside a test window. Each test places a 320 by 504 overlay at y 64
 * with a delegate that counts taps on the box and hide reports. The test then drives taps and the
 * virtual clock, and reads back the box's geometry, the alpha and the loading flag.
 */
#include "platform/ui/ProgressOverlay.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

class OverlayLog : public ProgressOverlayDelegate {
 public:
  int taps = 0, hidden = 0;
  void didTapBox(ProgressOverlay&) override { ++taps; }
  void hudWasHidden(ProgressOverlay&) override { ++hidden; }
};

class ProgressOverlayTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    overlay = std::make_shared<ProgressOverlay>(Rect{0, 64, 320, 504});
    log = std::make_shared<OverlayLog>();
    overlay->delegate = log;
    window->addSubview(overlay);
  }
  std::shared_ptr<ProgressOverlay> overlay;
  std::shared_ptr<OverlayLog> log;
};

TEST_F(ProgressOverlayTest, LoadingLookCountsTapsOnlyInTheBoxAroundTheSpinnerAndCoversWhatIsBeneath) {
  int beneath = 0;
  auto b = std::make_shared<Button>(Rect{0, 500, 320, 60});
  b->addAction([&](Control&) { ++beneath; }, kControlEventTouchUpInside);
  rootView()->addSubview(b);
  overlay->show(false);
  driver.settle();
  // The box is centred in the overlay: (320 - 71) / 2 = 124.5 across and (504 - 59) / 2 = 222.5
  // down.
  EXPECT_EQ(overlay->boxRect(), (Rect{124.5, 222.5, 71, 59}));
  // Overlay y 252 is the middle of its 504 points; the overlay's 64 is added to turn it into a
  // window point.
  ASSERT_TRUE(driver.tapAt({160, 64 + 252}));
  EXPECT_EQ(log->taps, 1);
  // Overlay y 222 is half a point above the box's top at 222.5, so the tap lands on the overlay
  // but not in the box.
  ASSERT_TRUE(driver.tapAt({160, 64 + 222}));  // just above the box
  EXPECT_EQ(log->taps, 1);
  // The overlay covers the button, so the button's action never runs.
  EXPECT_FALSE(driver.tap(b));
  EXPECT_EQ(beneath, 0);
}

TEST_F(ProgressOverlayTest, CustomViewBoxGrowsWithItsTexts) {
  overlay->setMode(ProgressOverlayMode::CustomView);
  overlay->setCustomView(std::make_shared<ImageView>(Image::withColor(Color::whiteColor(), {37, 37})));
  overlay->setLabelText("提交订单成功");  // six wide characters of 14 points
  // The label's six 14-point characters give 84 across. Its 17-point line and a 4-point gap are
  // added to the 37-point image plus 40 down.
  EXPECT_EQ(overlay->boxRect().size, (Size{84 + 52, 37 + 40 + 17 + 4}));
  overlay->setDetailsLabelText("请检查网络");
  // The details label adds another 17-point line and 4-point gap below the first label.
  EXPECT_EQ(overlay->boxRect().size.height, 37 + 40 + 17 + 4 + 17 + 4);
}

TEST_F(ProgressOverlayTest, AnimatedHideFadesAndThenReportsOnce) {
  overlay->show(true);
  EXPECT_TRUE(overlay->loading);
  driver.advance(0.3);
  overlay->hide(true);
  // Right after the animated hide, alpha already reads 0.02. The report waits for the full 0.9
  // seconds, 0.89 plus the 0.01 below.
  EXPECT_DOUBLE_EQ(overlay->alpha(), 0.02);
  driver.advance(0.89);
  EXPECT_EQ(log->hidden, 0);
  driver.advance(0.01);
  EXPECT_EQ(log->hidden, 1);
  EXPECT_EQ(overlay->alpha(), 0);
  EXPECT_FALSE(overlay->loading);
  // Hiding leaves the overlay in its window.
  EXPECT_TRUE(overlay->superview());
}

}  // namespace
}  // namespace mirevo::ui
