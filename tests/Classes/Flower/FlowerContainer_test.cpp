// The flower container opened at the prompt: the list slides left over the
// category list by a pan or the navigation button, and a chosen category
// closes it and names it; the pan's thresholds as a table.
#include <gtest/gtest.h>

#include "OpenableScreens.h"
#include "Classes/Flower/FlowerCategoryViewController.h"
#include "Classes/Flower/FlowerListViewController.h"
#include "Classes/Flower/FlowerMainViewController.h"
#include "platform/ui/DriverConsole.h"
#include "tests/Classes/Home/HomeTestSupport.h"

namespace mirevo::testing {
namespace {

// Each row is traced through panEnd: past -100 (-100.5, -150) the list opens, from -100 up to 100
// inclusive it closes, and past 100 (100.5) it stays. Both boundaries, -100 and 100, fall on
// Close.
TEST(FlowerContainerPan, ThresholdsDecideWhereTheListSettles) {
  using End = FlowerMainViewController::PanEnd;
  const std::pair<double, End> ends[] = {{-150, End::Open}, {-100.5, End::Open}, {-100, End::Close}, {-80, End::Close},
                                         {0, End::Close},    {100, End::Close},    {100.5, End::Stay}};
  // Streaming x into the failure message names the row that failed, since the loop shares one
  // assertion.
  for (const auto& [x, end] : ends) EXPECT_EQ(FlowerMainViewController::panEnd(x), end) << x;
  // panOffset adds the drag to the start offset: from 0 a drag of -40 gives -40, and from the open
  // -190 a drag of 60 gives -130.
  EXPECT_EQ(FlowerMainViewController::panOffset(0, -40), -40);
  EXPECT_EQ(FlowerMainViewController::panOffset(-190, 60), -130);
  // A rightward drag from the closed offset 0 yields no offset at all, not a clamped 0.
  EXPECT_EQ(FlowerMainViewController::panOffset(0, 30), std::nullopt) << "no move right of the closed position";
  // The open offset: -190 is also the listOffset the screen test expects after a 150-point pan.
  EXPECT_EQ(FlowerMainViewController::transformWithDirection(1), -190);
}

class FlowerContainer : public HomeScreenTest {
 protected:
  // Launches to the home and waits for its loaded table, so the container is pushed onto a settled
  // home stack. Opens the container by name through the console, then advances one second. Returns
  // null when the top screen is not a FlowerMainViewController.
  std::shared_ptr<FlowerMainViewController> open() {
    launchToHome();
    EXPECT_TRUE(waitForThenRest([&] { return home() && home()->table && !home()->dataArr.empty(); }));
    EXPECT_EQ(console::openScreen("FlowerMainViewController", homeStack()), "ok");
    driver.advance(1);
    return std::dynamic_pointer_cast<FlowerMainViewController>(top());
  }
  void pan(const std::shared_ptr<FlowerMainViewController>& screen, double dx) {
    // A horizontal drag at height 300 starting from x 250. A failed ASSERT here only returns from
    // pan, so callers go on with the test.
    ASSERT_TRUE(driver.drag(screen->flowerListView, {250, 300}, {250 + dx, 300})) << driver.lastError();
    ASSERT_TRUE(driver.release()) << driver.lastError();
    driver.advance(1);
  }
  // Returns the first child that is a category controller, or nullptr when there is none.
  std::shared_ptr<FlowerCategoryViewController> categories(const std::shared_ptr<FlowerMainViewController>& screen) {
    for (const auto& child : screen->childViewControllers()) {
      if (auto list = std::dynamic_pointer_cast<FlowerCategoryViewController>(child)) return list;
    }
    return nullptr;
  }
};

TEST_F(FlowerContainer, TheListSlidesOverTheCategoriesAndAChoiceNamesIt) {
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), "鲜花Ovra");
  EXPECT_EQ(console::openUsage().find("FlowerMainViewController") != std::string::npos, true);
  // Waits until the recommended list has been asked for, so the pans act on a loaded list.
  ASSERT_TRUE(waitForThenRest([&] { return !calls("zone/getRecommendListByZone").empty(); }));

  // A rightward pan has no offset, so the list stays at 0.
  pan(screen, 40);
  EXPECT_EQ(screen->listOffset(), 0) << "nothing moves to the right";
  // -80 lies in the Close range, so the list springs back to 0.
  pan(screen, -80);
  EXPECT_EQ(screen->listOffset(), 0) << "80 points spring back";
  // -150 is past -100, so panEnd gives Open and the list settles at transformWithDirection(1).
  pan(screen, -150);
  EXPECT_EQ(screen->listOffset(), -190) << "150 points open it";

  auto list = categories(screen);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->level1Array.size(), 6u);
  // Row 1 of section 0 names the screen 玫瑰 and closes the list back to 0.
  ASSERT_TRUE(driver.selectRow(list->expandTableView->tableView(), {0, 1})) << driver.lastError();
  driver.advance(1);
  EXPECT_EQ(screen->listOffset(), 0);
  EXPECT_EQ(screen->title(), "玫瑰");

  // The button toggles; "全部" closes and keeps the title.
  ASSERT_TRUE(driver.tap(screen->categoryButton())) << driver.lastError();
  driver.advance(1);
  // The first tap opens the list to -190, and the second closes it again.
  EXPECT_EQ(screen->listOffset(), -190);
  ASSERT_TRUE(driver.tap(screen->categoryButton())) << driver.lastError();
  driver.advance(1);
  EXPECT_EQ(screen->listOffset(), 0);
  EXPECT_EQ(screen->title(), "玫瑰");
  // The list is reopened first, so that row 0 is chosen from the open position.
  ASSERT_TRUE(driver.tap(screen->categoryButton())) << driver.lastError();
  driver.advance(1);
  ASSERT_TRUE(driver.selectRow(list->expandTableView->tableView(), {0, 0})) << driver.lastError();
  driver.advance(1);
  EXPECT_EQ(screen->listOffset(), 0);
  EXPECT_EQ(screen->title(), "玫瑰");
}

// Checks that the container's category observer is removed when the container is destroyed.
TEST_F(FlowerContainer, ItsObservationEndsWithTheScreen) {
  // The weak pointer does not keep the screen alive. The inner scope drops the only strong
  // reference the test holds.
  std::weak_ptr<FlowerMainViewController> gone;
  {
    auto screen = open();
    ASSERT_TRUE(screen);
    gone = screen;
  }
  // Going back pops the container. Waiting for rest lets the transition finish, so that the stack
  // has released the container before expiry is checked.
  ASSERT_EQ(ui::DriverConsole(driver).run("back"), "ok");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(gone.expired());
  // A post after the screen is gone must find no observer; the count then confirms none is
  // registered.
  sys::NotificationCenter::defaultCenter().post(FlowerMainViewController::kCategorySetNotification,
                                                std::string("玫瑰"));
  EXPECT_EQ(sys::NotificationCenter::defaultCenter().observerCount(FlowerMainViewController::kCategorySetNotification),
            0u);
}

}  // namespace
}  // namespace mirevo::testing
