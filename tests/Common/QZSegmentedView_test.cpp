/*
 * Tests how the segmented strip lays buttons out side by side and grows its own frame to fit them.
 * They also cover how a tap selects one button by swapping its background images and shadows the
 * others. The fixture puts an empty strip at (10, 100) in the root view. Its helper makes buttons
 * whose normal background is seg_normal and whose highlighted background is seg_selected.
 */
#include "Common/QZSegmentedView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/ImageBundle.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

using ::testing::ElementsAre;

class SegmentedView : public ui::testing::UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    ui::ImageBundle::shared().registerImage("seg_normal.png", {80, 36});
    ui::ImageBundle::shared().registerImage("seg_selected.png", {80, 36});
    // The zero size shows that the strip's size comes only from the buttons it is given.
    strip = QZSegmentedView::initUI();
    strip->setFrame({10, 100, 0, 0});
    rootView()->addSubview(strip);
  }
  std::shared_ptr<ui::Button> button(const std::string& title) {
    auto made = std::make_shared<ui::Button>();
    made->setTitle(title);
    made->setBackgroundImage(ui::Image::named("seg_normal.png"), ui::kControlStateNormal);
    made->setBackgroundImage(ui::Image::named("seg_selected.png"), ui::kControlStateHighlighted);
    return made;
  }
  // A selected button shows its highlighted image in the normal state, so finding seg_selected
  // there means the images were swapped.
  static bool showsSelected(ui::Button& b) {
    return b.backgroundImageForState(ui::kControlStateNormal) == ui::Image::named("seg_selected.png");
  }

  std::shared_ptr<QZSegmentedView> strip;
};

TEST_F(SegmentedView, ButtonsStandSideBySide) {
  // Buttons with no background image get 64 by 40, so three of them sit at 0, 64 and 128 and make
  // the strip 192 wide. The label added after them is ignored.
  for (int i = 0; i < 3; ++i) strip->addButton(std::make_shared<ui::Button>());
  strip->addButton(std::make_shared<ui::Label>());
  ASSERT_EQ(strip->items().size(), 3u) << "only buttons join";
  std::vector<double> lefts;
  for (const auto& b : strip->items()) {
    lefts.push_back(b->left());
    EXPECT_EQ(b->frame().size, (ui::Size{64, 40}));
  }
  EXPECT_THAT(lefts, ElementsAre(0, 64, 128));
  EXPECT_EQ(strip->frame(), (ui::Rect{10, 100, 192, 40}));

  // The new button takes its 80 by 36 size from its background and starts at 192. The strip
  // becomes 192 + 80 = 272 wide and takes the height of 36 from this latest button.
  strip->addButton(button("全部"));
  EXPECT_EQ(strip->items().back()->frame(), (ui::Rect{192, 0, 80, 36})) << "sized by its background";
  EXPECT_EQ(strip->frame(), (ui::Rect{10, 100, 272, 36}));
  strip->removeAllButtons();
  EXPECT_TRUE(strip->items().empty());
  // Removing the buttons leaves the strip's frame at its last size.
  EXPECT_EQ(strip->frame().size.width, 272) << "the frame stays";
}

TEST_F(SegmentedView, TouchSelectsAButtonAndShadowsTheOthers) {
  for (const char* title : {"全部", "待付款", "已完成"}) strip->addButton(button(title));
  driver.settle();
  ASSERT_TRUE(driver.tapText("待付款")) << driver.lastError();
  ASSERT_TRUE(driver.tapText("已完成"));
  const auto& items = strip->items();
  // Each tap moves the selection, and the button it leaves has its images swapped back and gains a
  // shadow of opacity 0.2 offset by (1, 1).
  EXPECT_EQ(strip->selectIndex(), 2);
  EXPECT_FALSE(showsSelected(*items[1])) << "its images swapped back";
  EXPECT_EQ(items[1]->layer().shadowOpacity, 0.2);
  EXPECT_EQ(items[1]->layer().shadowOffset, (ui::Size{1, 1}));
  EXPECT_TRUE(showsSelected(*items[2]));
  EXPECT_EQ(items[2]->layer().shadowOpacity, 0);

  ASSERT_TRUE(driver.tapText("已完成"));
  EXPECT_TRUE(showsSelected(*items[2])) << "a second tap does nothing";
  // Indexes outside 0 to 2 are ignored and leave the selection at 2.
  strip->setSelectIndex(5);
  strip->setSelectIndex(-1);
  EXPECT_EQ(strip->selectIndex(), 2);
  // With isNeedTapAgain set, choosing the selected index again swaps its images back and then
  // swaps them again, so it still shows as selected.
  strip->isNeedTapAgain = true;
  strip->setSelectIndex(2);
  EXPECT_TRUE(showsSelected(*items[2])) << "swapped back, then swapped again";
}

TEST_F(SegmentedView, WithoutShadowsTheOthersStayFlat) {
  // With isExitShadow off, buttons that are not selected get no shadow.
  strip->isExitShadow = false;
  for (const char* title : {"全部", "待付款"}) strip->addButton(button(title));
  strip->setSelectIndex(1);
  EXPECT_EQ(strip->items()[0]->layer().shadowOpacity, 0);
}

}  // namespace
}  // namespace mirevo
