// The walk's checks on small screens of the stand-in: each must see the
// fault it is there for, and stay quiet when all is well.
#include "tests/monkey/WalkChecks.h"

#include <gtest/gtest.h>

#include "platform/ui/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

namespace mirevo::testing {
namespace {

class Rows : public ui::TableViewDataSource {
 public:
  int numberOfRowsInSection(ui::TableView&, int) override { return count; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
    return std::make_shared<ui::TableViewCell>();
  }
  int count = 3;
};

class WalkChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::main().setForTesting({320, 568}, 2);
    window = std::make_shared<ui::Window>();
  }
  void show(const std::shared_ptr<ui::ViewController>& root) {
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    driver.settle();
  }
  std::shared_ptr<ui::Window> window;
  ui::Driver driver;
};

TEST_F(WalkChecks, AListWhoseDataChangedWithoutAReloadIsStale) {
  auto screen = std::make_shared<ui::ViewController>();
  show(screen);
  auto rows = std::make_shared<Rows>();
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 400});
  table->dataSource = rows;
  screen->view()->addSubview(table);
  table->reloadData();
  driver.settle();
  EXPECT_FALSE(staleRows(driver));
  rows->count = 5;
  const auto stale = staleRows(driver);
  ASSERT_TRUE(stale);
  EXPECT_NE(stale->find("shows 3 rows in section 0, its data holds 5"), std::string::npos) << *stale;
  table->reloadData();
  EXPECT_FALSE(staleRows(driver));
}

TEST_F(WalkChecks, AScreenAnswersATapUnlessSomethingElseCoversIt) {
  auto screen = std::make_shared<ui::ViewController>();
  show(screen);
  EXPECT_FALSE(unansweringScreen(driver, screen));
  auto cover = std::make_shared<ui::View>(window->bounds());
  window->addSubview(cover);
  const auto covered = unansweringScreen(driver, screen);
  ASSERT_TRUE(covered);
  EXPECT_NE(covered->find("View < Window takes it"), std::string::npos) << *covered;
  cover->userInteractionEnabled = false;
  EXPECT_FALSE(unansweringScreen(driver, screen)) << "a cover that takes no touches lets them through";
}

// A bottom sheet leaves the middle of the screen to its dimmed backdrop: the
// screen waits for the sheet's answer. The same backdrop with nothing in
// front of it is a screen nobody can answer.
TEST_F(WalkChecks, AScreenUnderASheetWaitsButADimmedScreenWithNothingInFrontIsStuck) {
  auto screen = std::make_shared<ui::ViewController>();
  show(screen);
  auto sheet = ui::PickerSheet::withDatePicker("选择用餐时间", ui::DatePickerMode::Time, sys::WallTime{},
                                               [](sys::WallTime) {});
  sheet->show();
  driver.settle();
  EXPECT_FALSE(unansweringScreen(driver, screen)) << *unansweringScreen(driver, screen);
  sheet->removeFromSuperview();
  const auto stuck = unansweringScreen(driver, screen);
  ASSERT_TRUE(stuck);
  EXPECT_NE(stuck->find("AlertDimmingView < Window takes it"), std::string::npos) << *stuck;
  sheet->cancel();
  EXPECT_FALSE(unansweringScreen(driver, screen));
}

TEST_F(WalkChecks, AStateChangingRequestIsSentOncePerTap) {
  struct Case {
    const char* what;
    std::vector<FaultedRequest> earlier;  // sent by earlier taps on the control
    std::vector<FaultedRequest> now;      // sent by the taps of this step
    int taps;
    bool caught;
  };
  // `requestsAtReply`: how many requests had reached the peers when its
  // reply left them (0: before any later one came).
  const auto sent = [](const char* operation, bool answered, size_t requestsAtReply = 0) {
    FaultedRequest request;
    request.operation = operation;
    request.answered = answered;
    request.requestsAtReply = requestsAtReply;
    return request;
  };
  const Case cases[] = {
      {"one add", {}, {sent("cart/addItem", false)}, 1, false},
      {"two adds from one tap", {}, {sent("cart/addItem", true), sent("cart/addItem", true)}, 1, true},
      {"an add while the last one runs", {sent("cart/addItem", false)}, {sent("cart/addItem", false)}, 1, true},
      {"an add while the last one ran, both answered since",
       {sent("cart/addItem", true, 2)}, {sent("cart/addItem", true, 2)}, 1, true},
      {"an add after the last one ended", {sent("cart/addItem", true, 1)}, {sent("cart/addItem", false)}, 1, false},
      {"two loads", {}, {sent("cart/query", true), sent("cart/query", true)}, 1, false},
      {"feedback by its path", {}, {sent("/user/addfeedback", true), sent("/user/addfeedback", true)}, 1, true},
      {"two quick taps, the second add sent while the first ran",
       {}, {sent("cart/addItem", true, 2), sent("cart/addItem", true, 2)}, 2, true},
      {"two quick taps, the second add sent after the first was answered",
       {}, {sent("cart/addItem", true, 1), sent("cart/addItem", true, 2)}, 2, false},
      {"two quick taps sending three adds",
       {}, {sent("cart/addItem", true, 1), sent("cart/addItem", true, 2), sent("cart/addItem", true, 3)}, 2, true},
  };
  for (const auto& c : cases) {
    OncePerTap once;
    auto control = std::make_shared<ui::View>();
    std::vector<FaultedRequest> all;
    for (const auto& request : c.earlier) {
      all.push_back(request);
      EXPECT_FALSE(once.check(control, all, all.size() - 1, 1)) << c.what;
    }
    const size_t first = all.size();
    all.insert(all.end(), c.now.begin(), c.now.end());
    EXPECT_EQ(once.check(control, all, first, c.taps).has_value(), c.caught) << c.what;
  }
}

TEST_F(WalkChecks, AScreenStillHeldAfterLeavingIsNamed) {
  auto root = std::make_shared<ui::ViewController>();
  auto stack = ui::NavigationController::withRootViewController(root);
  show(stack);
  auto pushed = std::make_shared<ui::ViewController>();
  stack->pushViewController(pushed, false);
  driver.settle();
  ScreenWatch watch;
  watch.note({stack});
  EXPECT_TRUE(watch.classesSeen().contains("ViewController"));
  stack->popViewControllerAnimated(false);
  driver.settle();
  const auto kept = controllersBelow(stack);
  EXPECT_EQ(watch.survivors(kept), std::vector<std::string>{"ViewController"}) << "something still holds it";
  pushed.reset();
  EXPECT_TRUE(watch.survivors(kept).empty());
}

}  // namespace
}  // namespace mirevo::testing
