/*
 * Tests that the prompt view centres its picture and title in a 320 by 568 window, that any tap
 * inside the window fades it out together with its modal background, and that it answers only its
 * own tap recogniser. The fixture registers a 100 by 80 picture before each test so that
 * Image::named can resolve it. Each test gets a fresh prompt from the member initialiser.
 */
#include "Common/QZPromptView.h"

#include <gtest/gtest.h>

#include "platform/ui/ImageBundle.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

class PromptView : public ui::testing::UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    // Registering the size lets the prompt's image view take a known 100 by 80 frame without any
    // real image file.
    ui::ImageBundle::shared().registerImage("prompt_empty.png", {100, 80});
  }
  std::shared_ptr<QZPromptView> prompt = QZPromptView::make();
};

struct LayoutCase {
  std::string title;
  double imageCenterY;
  ui::Rect picture;
  double titleTop;
};

// The picture's x of 110 is (320 - 100) / 2; the 40 and the title's 16.8 enter the vertical
// centring only when there is a title.
TEST_F(PromptView, PictureAndTitleStandInTheMiddleOfTheScreen) {
  // "请稍候" in bold 14 is 42 x 16.8.
  const LayoutCase cases[] = {
      {"请稍候", 0, {110, (568 - 40 - 16.8 - 80) / 2 - 6, 100, 80}, (568 - 40 - 16.8 - 80) / 2 - 6 + 80 + 14},
      {"", 0, {110, (568 - 80) / 2 - 6, 100, 80}, (568 - 80) / 2 - 6 + 80 + 14},
      {"请稍候", 100, {110, 60, 100, 80}, (568 - 40 - 16.8 - 80) / 2 - 6 + 80 + 14},
  };
  // With a title the picture's top is (568 - 40 - 16.8 - 80) / 2 - 6 = 209.6 and the title's top
  // is 209.6 + 80 + 14 = 303.6; without one it is (568 - 80) / 2 - 6 = 238. An imageCenterY of 100
  // puts the picture's top at 100 - 80 / 2 = 60, while the title keeps its centred top of 303.6.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title + " " + std::to_string(c.imageCenterY));
    prompt->setWithImage(ui::Image::named("prompt_empty.png"), c.title);
    prompt->setImageCenterY(c.imageCenterY);
    prompt->showInView(window);
    prompt->layoutIfNeeded();
    EXPECT_EQ(prompt->imageView()->frame(), c.picture);
    EXPECT_DOUBLE_EQ(prompt->titleLabel()->top(), c.titleTop);
    // An empty title has no size worth checking, so only titled cases compare the label's size.
    if (!c.title.empty()) {
      EXPECT_EQ(prompt->titleLabel()->frame().size, (ui::Size{42, 16.8}));
    }
    // Dismissing without animation takes the prompt down at once, so the next case starts from an
    // unshown prompt.
    prompt->dismiss(false);
  }
}

TEST_F(PromptView, AnyTouchDismissesItWithinTheFade) {
  prompt->setWithImage(ui::Image::named("prompt_empty.png"), "网络不给力");
  // One tap lands near the middle of the window and one in its corner. The second pass also shows
  // that a dismissed prompt can be shown again at full alpha.
  for (const ui::Point touch : {ui::Point{160, 280}, ui::Point{10, 10}}) {
    prompt->show();
    driver.advance(QZPromptView::kShowDuration);
    ASSERT_TRUE(prompt->modalBackground());
    EXPECT_EQ(prompt->modalBackground()->superview(), window);
    EXPECT_EQ(prompt->alpha(), 1) << "a prompt shown again is seen again";
    ASSERT_TRUE(driver.tapAt(touch)) << driver.lastError();
    // Waiting one fade duration is enough for the prompt, its background and its text to leave the
    // window.
    driver.advance(QZPromptView::kFadeDuration);
    EXPECT_FALSE(prompt->superview());
    EXPECT_FALSE(prompt->modalBackground()) << "the background went with it";
    EXPECT_FALSE(driver.findByText("网络不给力"));
  }
}

// Touches offered by a recogniser other than the prompt's own are refused, so they never dismiss
// it.
TEST_F(PromptView, OnlyItsOwnRecogniserIsAnswered) {
  prompt->show();
  auto other = std::make_shared<ui::TapGestureRecognizer>();
  EXPECT_FALSE(prompt->shouldReceiveTouch(*other, ui::Touch{}));
  EXPECT_TRUE(prompt->superview()) << "a stranger's touch leaves it up";
}

}  // namespace
}  // namespace mirevo
