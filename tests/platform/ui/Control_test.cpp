/*
 * Tests controls and buttons. For controls: a duplicate target-action pair fires once, removal
 * works, targets are held weakly, and a drag off the control ends as touch-up-outside. For
 * buttons: per-state titles, colours and images fall back to the normal state, and title edge
 * insets shift the title label.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// Screen1 counts touch-downs and taps, and keeps the title of the last tapped button.
class Screen1 : public ViewController {
 public:
  int downs = 0, ups = 0;
  void touchDown() { ++downs; }
  void tapped(Button& b) {
    ++ups;
    lastTitle = b.currentTitle();
  }
  std::string lastTitle;
};

class ControlTest : public testing::UiTest {};

TEST_F(ControlTest, TargetActionRegisteredTwiceFiresOnceAndTargetsAreNotKeptAlive) {
  auto screen = std::make_shared<Screen1>();
  auto b = std::make_shared<Button>(Rect{10, 100, 100, 44});
  b->setTitle("确认");
  rootView()->addSubview(b);
  b->addTarget(screen, &Screen1::touchDown, kControlEventTouchDown);
  b->addTarget(screen, &Screen1::tapped, kControlEventTouchUpInside);
  // The same target, action and event registered twice still fire once per tap.
  b->addTarget(screen, &Screen1::tapped, kControlEventTouchUpInside);
  ASSERT_TRUE(driver.tap(b));
  EXPECT_EQ(screen->downs, 1);
  EXPECT_EQ(screen->ups, 1);
  EXPECT_EQ(screen->lastTitle, "确认");
  // Removal takes the raw pointer and removes only the tap action. The touch-down action still
  // fires.
  b->removeTarget(screen.get(), &Screen1::tapped, kControlEventTouchUpInside);
  ASSERT_TRUE(driver.tap(b));
  EXPECT_EQ(screen->ups, 1);
  EXPECT_EQ(screen->downs, 2);
  std::weak_ptr<Screen1> weak = screen;
  screen.reset();
  // Expiry after reset shows the button holds no strong reference to its target.
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(driver.tap(b));  // a target that is gone is skipped
}

TEST_F(ControlTest, TouchThatLeavesTheControlEndsOutside) {
  auto b = std::make_shared<Button>(Rect{10, 100, 100, 44});
  rootView()->addSubview(b);
  std::vector<std::string> events;
  b->addAction([&](Control&) { events.push_back("down"); }, kControlEventTouchDown);
  b->addAction([&](Control&) { events.push_back("inside"); }, kControlEventTouchUpInside);
  b->addAction([&](Control&) { events.push_back("outside"); }, kControlEventTouchUpOutside);
  // The drag starts at the middle of the 100 × 44 button and moves well below it.
  ASSERT_TRUE(driver.drag(b, {50, 22}, {50, 300}));
  // The highlight drops once the touch is outside.
  EXPECT_FALSE(b->isHighlighted());
  ASSERT_TRUE(driver.release());
  EXPECT_EQ(events, (std::vector<std::string>{"down", "outside"}));
}

TEST(Button, StateValuesFallBackToNormal) {
  auto b = Button::buttonWithType(ButtonType::Custom);
  b->setTitle("获取验证码");
  b->setTitle("后重发", kControlStateDisabled);
  b->setTitleColor(Color::rgb255(236, 105, 99));
  EXPECT_EQ(b->currentTitle(), "获取验证码");
  b->setEnabled(false);
  // A disabled-state title is set, so it replaces the normal one while disabled.
  EXPECT_EQ(b->currentTitle(), "后重发");
  // No colour was set for the disabled state, so the normal colour applies.
  EXPECT_EQ(b->currentTitleColor(), Color::rgb255(236, 105, 99));
  b->setEnabled(true);
  b->setSelected(true);
  b->setImage(Image::withColor(Color::redColor(), {20, 20}), kControlStateSelected);
  EXPECT_EQ(b->currentImage()->size(), (Size{20, 20}));
  // No title was set for the selected state, so the normal title shows, while the selected image
  // is used.
  EXPECT_EQ(b->currentTitle(), "获取验证码");
}

TEST(Button, TitleInsetsMoveTheTitleWithinTheButton) {
  auto b = std::make_shared<Button>(Rect{0, 0, 80, 25});
  b->setTitle("后重发");
  b->titleLabel()->setFont(Font::systemFont(12));  // 36 x 15
  b->layoutIfNeeded();
  // Centred in 80 × 25, a 36 × 15 label sits at ((80 − 36) / 2, (25 − 15) / 2) = (22, 5).
  EXPECT_EQ(b->titleLabel()->frame(), (Rect{22, 5, 36, 15}));
  b->setTitleEdgeInsets({0, 80 / 2.0 - 5, 0, 5});
  b->layoutIfNeeded();
  // Insets of left 35 and right 5 shift the centred title by (35 − 5) / 2 = 15, from x 22 to x 37.
  EXPECT_EQ(b->titleLabel()->frame().minX(), 22 + (35 - 5) / 2.0);
}

}  // namespace
}  // namespace mirevo::ui
