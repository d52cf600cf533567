// The base of the asset choosers: its stacked sections and its back button.
#include "Classes/Settlement/OrderSubViewController.h"

#include <gtest/gtest.h>

#include "platform/ui/ImageBundle.h"
#include "platform/ui/NavigationController.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

// A page with three sections of different heights.
class ThreeSectionPage : public OrderSubViewController {
 public:
  // Calls the base setup before touching contentView_, then adds three 320-wide sections of
  // heights 40, 90 and 25 and has the content view lay them out; the y of 0 given here is replaced
  // by the stacking the test checks.
  void viewDidLoad() override {
    OrderSubViewController::viewDidLoad();
    for (double height : {40.0, 90.0, 25.0}) subviews_.push_back(std::make_shared<ui::View>(ui::Rect{0, 0, 320, height}));
    contentView_->reloadData();
  }
  const std::vector<std::shared_ptr<ui::View>>& sections() const { return subviews_; }
};

class OrderSubPage : public ui::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Registers the image the back button is looked up by in BackButtonPopsThePage.
    ui::ImageBundle::shared().registerImage("back_bt_7.png", {32, 30});
    // A plain root controller under the pushed page, so that a pop leaves exactly one controller
    // on the stack.
    stack = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    window->setRootViewController(stack);
    driver.settle();
  }
  std::shared_ptr<ui::NavigationController> stack;
};

// Worked through: tops are 20, 20+40+10 = 70 and 70+90+10 = 170; the content height adds the last
// 25 and its gap of 10, giving 205.
TEST_F(OrderSubPage, StacksSectionsFromTheHeadMarginWithAGapUnderEachIncludingTheFirst) {
  auto page = std::make_shared<ThreeSectionPage>();
  stack->pushViewController(page, false);
  driver.settle();
  const auto& sections = page->sections();
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_DOUBLE_EQ(sections[0]->top(), 20);
  EXPECT_DOUBLE_EQ(sections[1]->top(), 20 + 40 + 10);
  EXPECT_DOUBLE_EQ(sections[2]->top(), 20 + 40 + 10 + 90 + 10);
  EXPECT_DOUBLE_EQ(page->contentView()->contentSize().height, 20 + 40 + 10 + 90 + 10 + 25 + 10);
}

TEST_F(OrderSubPage, BackButtonPopsThePage) {
  auto page = std::make_shared<ThreeSectionPage>();
  stack->pushViewController(page, false);
  driver.settle();
  const auto back = driver.findAllByImage("back_bt_7.png");
  ASSERT_EQ(back.size(), 1u);
  ASSERT_TRUE(driver.tap(back.front())) << driver.lastError();
  // One second on the clock lets the pop finish before the stack is counted.
  driver.advance(1);
  EXPECT_EQ(stack->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace mirevo
