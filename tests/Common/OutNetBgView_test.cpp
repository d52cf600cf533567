/*
 * Tests the offline page. It is a hidden view that, once show() is called, comes to the front of
 * its superview with a picture, a prompt and a bordered reload button, laid out in proportion to
 * the screen width. Tapping reload sets the background to brown and animates it back to the page's
 * tint, and the page stays up. canShow() reads the shared network conditions and is true only when
 * the network is not reachable.
 */
#include "Common/OutNetBgView.h"

#include <gtest/gtest.h>

#include "Common/UIColorQZCategory.h"
#include "platform/sys/Reachability.h"
#include "platform/ui/ImageBundle.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

class OutNetBgViewTest : public ui::testing::UiTest {
 protected:
  std::shared_ptr<OutNetBgView> makePage() {
    auto page = std::make_shared<OutNetBgView>(ui::Rect{0, 64, 320, 568 - 64});
    rootView()->addSubview(page);
    return page;
  }
  ui::Color backgroundNow(const OutNetBgView& page) {
    // Reads the presentation value, which is what is on screen mid-animation; backgroundColor()
    // gives the model value instead.
    return std::get<ui::Color>(*page.layer().presentationValue("backgroundColor"));
  }
};

TEST_F(OutNetBgViewTest, ShowsThePromptAndReloadButtonOnlyOnceShown) {
  // Registered at scale 2 under the page's picture name, so the picture has an image to show.
  ui::ImageBundle::shared().registerImage(OutNetBgView::kPicture, {116, 146}, 2);
  auto page = makePage();
  EXPECT_TRUE(page->isHidden());
  EXPECT_FALSE(driver.findByText("请检查您的网络连接!"));
  page->show();
  EXPECT_TRUE(driver.findByText("请检查您的网络连接!"));
  EXPECT_TRUE(driver.findByText("重新加载"));
  EXPECT_EQ(page->backgroundColor(), ui::Color::rgb255(249, 247, 241));
  EXPECT_EQ(page->picture()->image()->name(), ui::Image::named("outOfNet").name());
  EXPECT_EQ(page->prompt()->textColor(), ui::Color::rgb255(210, 201, 182));
  EXPECT_EQ(page->prompt()->textAlignment(), ui::TextAlignment::Center);
  const auto& button = page->reloadButton();
  EXPECT_EQ(button->titleColorForState(ui::kControlStateNormal), ui::Color::rgb255(210, 201, 182));
  EXPECT_EQ(button->layer().cornerRadius, 5);
  EXPECT_EQ(button->layer().borderWidth, 1);
  EXPECT_EQ(button->layer().borderColor, UIColorQZCategory::colorWithHex("#7F7359"));
  EXPECT_TRUE(button->clipsToBounds);
}

TEST_F(OutNetBgViewTest, LayoutScalesWithTheScreenWidthExceptThePromptHeight) {
  struct Case {
    double screenWidth;
    ui::Rect picture;
    ui::Rect prompt;
    ui::Rect button;
  };
  // The ratio of a 375-point screen to the 320-point layout. Every length scales by it except the
  // prompt's height of 30.
  const double s = 375.0 / 320;
  // At 320 points the frames are centred: the picture's x is (320 - 116) / 2 = 102 and the
  // button's is (320 - 150) / 2 = 85.
  const Case cases[] = {
      {320, {102, 40, 116, 146}, {0, 260, 320, 30}, {85, 300, 150, 30}},
      {375, {(375 - 116 * s) / 2, 40 * s, 116 * s, 146 * s}, {0, 260 * s, 375, 30},
       {(375 - 150 * s) / 2, 300 * s, 150 * s, 30 * s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    ui::Screen::main().setForTesting({c.screenWidth, 667}, 2);
    auto page = std::make_shared<OutNetBgView>(ui::Rect{0, 64, c.screenWidth, 667 - 64});
    EXPECT_EQ(page->picture()->frame(), c.picture);
    EXPECT_EQ(page->prompt()->frame(), c.prompt);
    EXPECT_EQ(page->reloadButton()->frame(), c.button);
  }
}

TEST_F(OutNetBgViewTest, ReloadFlashesTheBackgroundBrownAndBackAndStaysUp) {
  auto page = makePage();
  page->show();
  ASSERT_TRUE(driver.tapText("重新加载"));
  EXPECT_EQ(page->backgroundColor(), ui::Color::brownColor());
  // A tenth of a second in, the red channel lies between brown's and the tint's.
  driver.advance(0.1);
  const auto halfway = backgroundNow(*page);
  EXPECT_GT(halfway.red, 0.6);
  EXPECT_LT(halfway.red, 249.0 / 255);
  driver.advance(0.1);
  // Once the way back starts, the model value is the tint, while the screen at 0.2 s still shows
  // brown.
  EXPECT_EQ(page->backgroundColor(), OutNetBgView::backgroundTint());  // the way back has begun
  EXPECT_EQ(backgroundNow(*page), ui::Color::brownColor());
  // Another 0.2 s and the screen is back at the tint.
  driver.advance(0.2);
  EXPECT_EQ(backgroundNow(*page), OutNetBgView::backgroundTint());
  EXPECT_FALSE(page->isHidden());
  EXPECT_TRUE(driver.findByText("请检查您的网络连接!"));
}

TEST_F(OutNetBgViewTest, ShowBringsThePageInFrontOfTheScreensContent) {
  auto page = makePage();
  rootView()->addSubview(std::make_shared<ui::View>(ui::Rect{0, 0, 320, 568}));
  page->show();
  EXPECT_EQ(rootView()->subviews().back(), page);
  // A page with no superview still shows.
  auto loose = std::make_shared<OutNetBgView>(ui::Rect{0, 0, 320, 504});
  loose->show();
  EXPECT_FALSE(loose->isHidden());
}

TEST_F(OutNetBgViewTest, CanShowAnswersFromTheMonitorsCurrentStatus) {
  auto page = std::make_shared<OutNetBgView>(ui::Rect{0, 64, 320, 504});
  auto& network = sys::NetworkConditions::shared();
  const auto before = network.status();
  network.set(sys::NetworkStatus::NotReachable);
  EXPECT_TRUE(page->canShow());
  network.set(sys::NetworkStatus::ReachableViaWiFi);
  EXPECT_FALSE(page->canShow());
  network.set(sys::NetworkStatus::ReachableViaWWAN);
  EXPECT_FALSE(page->canShow());
  // Puts back the shared status so later tests see what they saw before.
  network.set(before);
}

}  // namespace
}  // namespace mirevo
