/*
 * Tests the pull-to-refresh control on a 400-point-high list of 1000 points of content. The
 * control adds a top view above the content and, when enabled, a bottom view below its end. A pull
 * past the threshold only takes effect when the finger lets go. The control then pins its view by
 * a content inset, tells its delegate, and waits for finishRefreshingDirection. The delegate hears
 * 0 for the top and 1 for the bottom, while refreshingDirection reports 1 and 2 and reports 0 when
 * idle.
 */
#include "Common/RefreshControl.h"

#include <gtest/gtest.h>

#include <vector>

#include "Common/RefreshBottomView.h"
#include "Common/RefreshTopView.h"
#include "Common/RefreshView.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

class EngageRecorder : public RefreshControlDelegate {
 public:
  // Each engagement appends the direction passed to the delegate, so both the count and the order
  // of calls can be checked.
  void refreshControl(RefreshControl&, int direction) override { directions.push_back(direction); }
  std::vector<int> directions;
};

// A list 400 points high of 1000 points of content in a key window, with
// pull-down refresh on.
class RefreshControlTest : public ui::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    list = std::make_shared<ui::ScrollView>(ui::Rect{0, 64, 320, 400});
    list->setContentSize({320, 1000});
    rootView()->addSubview(list);
    // The control is built after the list joins the window, so the list already has a size when
    // the top view is made.
    control = std::make_unique<RefreshControl>(list, recorder);
    control->setTopEnabled(true);
  }
  std::shared_ptr<RefreshTopView> top() const { return std::dynamic_pointer_cast<RefreshTopView>(control->topView); }
  std::string prompt() const { return top()->promptLabel()->text(); }
  // Finger down mid-list and pulled down by `distance`, still held.
  void pull(double distance) { ASSERT_TRUE(driver.drag(list, {160, 100}, {160, 100 + distance})); }
  // Advancing a second lets any animation after the release finish before the state is read.
  void letGo() {
    ASSERT_TRUE(driver.release());
    driver.advance(1);
  }

  std::shared_ptr<ui::ScrollView> list;
  std::shared_ptr<EngageRecorder> recorder = std::make_shared<EngageRecorder>();
  std::unique_ptr<RefreshControl> control;
};

TEST_F(RefreshControlTest, APullPastTheThresholdRefreshesOnlyOnceLetGo) {
  ASSERT_TRUE(top());
  // The top view sits just above the content, at y -110 with its full height of 110.
  EXPECT_EQ(control->topView->frame(), (ui::Rect{0, -110, 320, 110}));
  EXPECT_EQ(prompt(), RefreshTopView::kPull);

  // 64 points is short of the threshold and 66 passes it, so a release after 64 does nothing.
  pull(64);
  EXPECT_EQ(prompt(), RefreshTopView::kPull);
  letGo();
  EXPECT_EQ(control->refreshingDirection(), 0);
  EXPECT_TRUE(recorder->directions.empty());

  pull(66);
  EXPECT_EQ(prompt(), RefreshTopView::kRelease);
  EXPECT_EQ(control->refreshingDirection(), 0) << "not while the finger is down";
  letGo();
  EXPECT_EQ(control->refreshingDirection(), 1);
  EXPECT_EQ(recorder->directions, (std::vector<int>{0}));
  // While refreshing, the top view is pinned by a top inset of 65 and shows a spinning activity
  // view.
  EXPECT_EQ(list->contentInset(), (ui::EdgeInsets{65, 0, 0, 0}));
  EXPECT_EQ(prompt(), RefreshTopView::kLoading);
  EXPECT_TRUE(top()->activityView()->isAnimating());

  // Running, the offset is not followed at all.
  pull(200);
  letGo();
  EXPECT_EQ(recorder->directions.size(), 1u);
  EXPECT_EQ(prompt(), RefreshTopView::kLoading);

  // Finishing direction 0 clears the inset and sets the prompt back to the pull text.
  control->finishRefreshingDirection(0);
  driver.advance(1);
  EXPECT_EQ(control->refreshingDirection(), 0);
  EXPECT_EQ(list->contentInset(), ui::EdgeInsets{});
  EXPECT_EQ(prompt(), RefreshTopView::kPull);
}

TEST_F(RefreshControlTest, ASmallThresholdStillPinsByFortyFivePoints) {
  control->setTopEnabled(false);
  EXPECT_FALSE(control->topView);
  // With a threshold of 20, the top view is 20 + 45 = 65 high and a 21-point pull engages it. The
  // inset is 45, not 20, as with the default threshold of 65 in a 110-point view.
  control->enableInsetTop = 20;
  control->setTopEnabled(true);
  EXPECT_EQ(control->topView->frame().height(), 65);
  pull(21);
  letGo();
  EXPECT_EQ(control->refreshingDirection(), 1);
  EXPECT_EQ(list->contentInset().top, 45);
}

TEST_F(RefreshControlTest, FinishingAnotherDirectionOnlyReleasesTheContent) {
  pull(80);
  letGo();
  ASSERT_EQ(control->refreshingDirection(), 1);
  // A direction that matches no view still ends the refresh and clears the inset, but the top view
  // keeps its loading prompt.
  control->finishRefreshingDirection(5);
  driver.advance(1);
  EXPECT_EQ(control->refreshingDirection(), 0);
  EXPECT_EQ(list->contentInset(), ui::EdgeInsets{});
  EXPECT_EQ(prompt(), RefreshTopView::kLoading) << "no view is told";
}

TEST_F(RefreshControlTest, ViewsComeFromTheRegisteredClassOrTheDefault) {
  // An unknown class name leaves the default top class in place.
  control->registerClassForTopView("NoSuchRefreshView");
  EXPECT_EQ(control->topClass(), RefreshControl::kDefaultTopClass);
  control->registerClassForTopView("RefreshView");
  EXPECT_EQ(control->topClass(), "RefreshView");
  // The view that already exists stays until the top is turned off and on again, and only then is
  // it made from the registered class.
  EXPECT_TRUE(top()) << "a registration affects only views made later";
  control->setTopEnabled(false);
  control->setTopEnabled(true);
  auto image = std::dynamic_pointer_cast<RefreshView>(control->topView);
  ASSERT_TRUE(image);
  pull(80);
  letGo();
  // This view spins its image under kSpinKey while refreshing, and finishing removes the animation
  // without waiting.
  EXPECT_TRUE(image->imageView()->layer().animationForKey(RefreshView::kSpinKey));
  control->finishRefreshingDirection(0);
  EXPECT_FALSE(image->imageView()->layer().animationForKey(RefreshView::kSpinKey));

  // Not while the list has no size.
  auto hidden = std::make_shared<ui::ScrollView>();
  // A list with no frame gets no top view. Giving it a frame and a content size creates the view
  // without another call.
  RefreshControl sizeless(hidden, {});
  sizeless.setTopEnabled(true);
  EXPECT_FALSE(sizeless.topView);
  hidden->setFrame({0, 0, 320, 200});
  hidden->setContentSize({320, 300});
  EXPECT_TRUE(sizeless.topView);
}

TEST_F(RefreshControlTest, TheBottomViewFollowsTheEndOfTheContent) {
  control->setBottomEnabled(true);
  auto bottom = std::dynamic_pointer_cast<RefreshBottomView>(control->bottomView);
  ASSERT_TRUE(bottom);
  // The bottom view starts at the content's end, y 1000, and moves to 1500 when the content grows.
  EXPECT_EQ(bottom->frame(), (ui::Rect{0, 1000, 320, 110}));
  EXPECT_EQ(bottom->promptLabel()->text(), RefreshBottomView::kPull);
  list->setContentSize({320, 1500});
  driver.advance(1);
  EXPECT_EQ(bottom->frame().origin.y, 1500);
  list->setContentSize({320, 100});
  driver.advance(1);
  // Content of 100 in a 400-high list puts the bottom view at 400.
  EXPECT_EQ(bottom->frame().origin.y, 400) << "a short list: the bottom of the visible area";

  list->setContentSize({320, 1000});
  // An offset of 600 shows the content's last 400 points, so dragging up another 100 pulls past
  // the end.
  list->setContentOffset({0, 600});
  ASSERT_TRUE(driver.drag(list, {160, 300}, {160, 200}));
  EXPECT_EQ(bottom->promptLabel()->text(), RefreshBottomView::kRelease);
  letGo();
  EXPECT_EQ(control->refreshingDirection(), 2);
  EXPECT_EQ(recorder->directions, (std::vector<int>{1}));
  // The bottom refresh is reported to the delegate as 1, is reported by refreshingDirection as 2,
  // and is pinned by a bottom inset of 65.
  EXPECT_EQ(list->contentInset(), (ui::EdgeInsets{0, 0, 65, 0}));
  EXPECT_FALSE(bottom->loadingLabel()->isHidden());
}

TEST_F(RefreshControlTest, StartingFromCodeEngagesAQuarterSecondLaterWhileTheControlLives) {
  control->startRefreshingDirection(0);
  // A refresh started from code engages only after a quarter second: not yet at 0.2 seconds, but
  // by 0.3. It scrolls the list to -65 to show the top view.
  driver.advance(0.2);
  EXPECT_EQ(control->refreshingDirection(), 0);
  driver.advance(0.1);
  EXPECT_EQ(control->refreshingDirection(), 1);
  EXPECT_EQ(list->contentOffset().y, -65);
  EXPECT_EQ(recorder->directions, (std::vector<int>{0}));

  control->finishRefreshingDirection(0);
  control->startRefreshingDirection(0);
  // Destroying the control inside the quarter second cancels the pending start, so the delegate
  // hears nothing more.
  control.reset();
  driver.advance(1);
  EXPECT_EQ(recorder->directions.size(), 1u);
}

}  // namespace
}  // namespace mirevo
