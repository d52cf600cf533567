// The walk's checks on small screens of the stand-in: each must see the
// fault it is there for, and stay quiet when all is well.
#include "tests/monkey/WalkChecks.h"

#include <gtest/gtest.h>

#include "Common/WaitDialog.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Label.h"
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

// A loading look still up once its work is over is stuck; while it shows,
// the screen under it waits rather than refusing a tap. A passing message
// is no loading look, nor is a spinner that has stopped.
TEST_F(WalkChecks, ALoadingLookLeftOnScreenIsStuckWhileTheScreenUnderItWaits) {
  auto screen = std::make_shared<ui::ViewController>();
  show(screen);
  EXPECT_FALSE(stuckLoadingLook(driver));
  auto& dialog = WaitDialog::sharedWaitDialog();
  dialog.startLoading();
  ASSERT_TRUE(driver.waitForRest()) << "a loading look waits for its work, it keeps nothing from rest";
  const auto stuck = stuckLoadingLook(driver);
  ASSERT_TRUE(stuck);
  EXPECT_NE(stuck->find("a loading overlay still shows over a window"), std::string::npos) << *stuck;
  EXPECT_FALSE(unansweringScreen(driver, screen)) << *unansweringScreen(driver, screen);
  dialog.endLoading();
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_FALSE(stuckLoadingLook(driver)) << *stuckLoadingLook(driver);
  EXPECT_FALSE(unansweringScreen(driver, screen));

  dialog.showFailDialogWithMsg("系统繁忙，请稍后再试");
  driver.settle();
  EXPECT_FALSE(stuckLoadingLook(driver)) << "a passing message goes by itself";
  ASSERT_TRUE(driver.waitForRest());

  // A message shown over a loading look waits for the look's work before it
  // counts down: the screen under it waits too.
  dialog.startLoading();
  dialog.showFailDialogWithMsg("网络异常，请检查网络设置");
  driver.settle();
  EXPECT_FALSE(unansweringScreen(driver, screen)) << *unansweringScreen(driver, screen);
  dialog.endLoading();
  ASSERT_TRUE(driver.waitForRest());

  auto spinner = std::make_shared<ui::ActivityIndicatorView>();
  screen->view()->addSubview(spinner);
  spinner->startAnimating();
  const auto turning = stuckLoadingLook(driver);
  ASSERT_TRUE(turning);
  EXPECT_EQ(*turning, "a spinner still turns on ViewController");
  spinner->stopAnimating();
  EXPECT_FALSE(stuckLoadingLook(driver));
}

// An action's requests are those that reached the peers while it ran, and
// those that followed later from the replies to its requests: each case is
// a row of windows, each a new action on a source or the later requests of
// an earlier one; only the last window may be caught.
TEST_F(WalkChecks, AStateChangingRequestIsSentOncePerTap) {
  struct Window {
    const char* source;  // "a", "b": two controls; "alert": a new alert each time; else the action's text
    int taps;
    std::vector<FaultedRequest> sent;
    int later = -1;  // the window whose action these came of; -1: a new action
  };
  struct Case {
    const char* what;
    std::vector<Window> windows;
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
  // A request with no body and nothing in its address but the operation:
  // the request layer's second read of an empty reply.
  const auto bare = [](FaultedRequest request) {
    request.bare = true;
    return request;
  };
  const auto add = [&](bool answered, size_t requestsAtReply = 0) {
    return sent("cart/addItem", answered, requestsAtReply);
  };
  const Case cases[] = {
      {"one add", {{"a", 1, {add(false)}}}, false},
      {"two adds from one tap", {{"a", 1, {add(true), add(true)}}}, true},
      {"an add while the last one runs", {{"a", 1, {add(false)}}, {"a", 1, {add(false)}}}, true},
      {"an add while the last one ran, both answered since", {{"a", 1, {add(true, 2)}}, {"a", 1, {add(true, 2)}}}, true},
      {"an add after the last one ended", {{"a", 1, {add(true, 1)}}, {"a", 1, {add(false)}}}, false},
      {"an add on another control while the first runs", {{"a", 1, {add(false)}}, {"b", 1, {add(false)}}}, false},
      {"two loads", {{"a", 1, {sent("cart/query", true), sent("cart/query", true)}}}, false},
      {"feedback by its path", {{"a", 1, {sent("/user/addfeedback", true), sent("/user/addfeedback", true)}}}, true},
      {"two quick taps, the second add sent while the first ran", {{"a", 2, {add(true, 2), add(true, 2)}}}, true},
      {"two quick taps, the second add sent after the first was answered",
       {{"a", 2, {add(true, 1), add(true, 2)}}}, false},
      {"two quick taps sending three adds", {{"a", 2, {add(true, 1), add(true, 2), add(true, 3)}}}, true},
      {"one confirmation sending two cancels",
       {{"alert", 1, {sent("order/orderCancel", true), sent("order/orderCancel", true)}}}, true},
      {"a second alert's confirmation while the first cancel runs",
       {{"alert", 1, {sent("order/orderCancel", false)}}, {"alert", 1, {sent("order/orderCancel", false)}}}, false},
      {"a sign-in whose requests send two adds", {{"sign in", 1, {add(true), add(true)}}}, true},
      {"a tap's second add, sent later once a held reply came",
       {{"a", 1, {add(true)}}, {"b", 1, {sent("cart/query", true)}}, {"", 1, {add(true)}, 0}}, true},
      {"a tap's first add, sent later once a held reply came",
       {{"a", 1, {sent("cart/query", true)}}, {"b", 1, {add(true)}}, {"", 1, {add(true)}, 0}}, false},
      {"a later add of an action while the same source's earlier add still runs",
       {{"a", 1, {add(false)}}, {"a", 1, {sent("cart/query", true)}}, {"", 1, {add(true)}, 1}}, true},
      {"a submit whose empty reply the request layer reads again, bare",
       {{"a", 1, {sent("order/submit", true), bare(sent("order/submit", true))}}}, false},
      {"a submit sent twice, once bare", {{"a", 1, {sent("order/submit", true), sent("order/submit", true),
                                                    bare(sent("order/submit", true))}}}, true},
  };
  auto a = std::make_shared<ui::View>();
  auto b = std::make_shared<ui::View>();
  for (const auto& c : cases) {
    OncePerTap once;
    std::vector<FaultedRequest> all;
    std::vector<size_t> actionOfWindow;
    std::vector<std::shared_ptr<ui::View>> alerts;
    for (size_t w = 0; w < c.windows.size(); ++w) {
      const auto& window = c.windows[w];
      size_t action = 0;
      if (window.later >= 0) {
        action = actionOfWindow.at(static_cast<size_t>(window.later));
      } else {
        const std::string name = window.source;
        ActionSource source{{}, name};
        if (name == "a") source = {a, ""};
        if (name == "b") source = {b, ""};
        if (name == "alert") source = {alerts.emplace_back(std::make_shared<ui::View>()), "alert 确定"};
        action = once.begin(source, window.taps);
      }
      actionOfWindow.push_back(action);
      const size_t first = all.size();
      all.insert(all.end(), window.sent.begin(), window.sent.end());
      const bool caught = once.check(action, all, first).has_value();
      EXPECT_EQ(caught, w + 1 == c.windows.size() && c.caught) << c.what << ", window " << w;
      if (!all.empty()) {
        EXPECT_EQ(once.actionOf(all.size() - 1), std::optional<size_t>(action)) << c.what;
      }
    }
  }
}

// A goods cell of a list, as the goods grid draws one: a name and an add
// button.
struct GoodsCell {
  std::shared_ptr<ui::Label> name;
  std::shared_ptr<ui::Button> add;
};

GoodsCell goodsCellIn(ui::View& list, const std::string& name) {
  auto cell = std::make_shared<ui::CollectionViewCell>(ui::Rect{0, 0, 150, 200});
  GoodsCell goods{std::make_shared<ui::Label>(ui::Rect{10, 150, 130, 12}),
                  std::make_shared<ui::Button>(ui::Rect{100, 110, 37, 37})};
  goods.name->setText(name);
  cell->contentView()->addSubview(goods.name);
  cell->contentView()->addSubview(goods.add);
  list.addSubview(cell);
  return goods;
}

// A list hands a cell to another row as it reloads, and its add button then
// stands for the goods the cell shows now: a tap on it adds another goods,
// while the first goods' button, in whichever cell, is the one tapped before.
TEST_F(WalkChecks, AControlInAListsCellIsKnownByTheListAndWhatTheCellShows) {
  auto list = std::make_shared<ui::CollectionView>(ui::Rect{0, 0, 320, 400},
                                                   std::make_shared<ui::CollectionViewFlowLayout>());
  const auto apple = goodsCellIn(*list, "苹果");
  const auto first = tapSource(apple.add, "%add");
  EXPECT_TRUE(first.sameAs(tapSource(apple.add, "%add")));
  auto remove = std::make_shared<ui::Button>(ui::Rect{10, 110, 37, 37});
  apple.add->superviewPtr()->addSubview(remove);
  EXPECT_FALSE(first.sameAs(tapSource(remove, "%remove"))) << "another control of the cell";
  const auto appleAgain = goodsCellIn(*list, "苹果");
  EXPECT_TRUE(first.sameAs(tapSource(appleAgain.add, "%add"))) << "the same goods in another cell";
  auto otherList = std::make_shared<ui::CollectionView>(ui::Rect{0, 0, 320, 400},
                                                        std::make_shared<ui::CollectionViewFlowLayout>());
  EXPECT_FALSE(first.sameAs(tapSource(goodsCellIn(*otherList, "苹果").add, "%add"))) << "another list";
  auto plain = std::make_shared<ui::Button>();
  EXPECT_EQ(tapSource(plain, "%add").view.lock(), plain) << "outside a list, the control itself";

  // The first add still runs when the list, sorted anew, shows 香蕉 in the
  // first cell and 苹果 in the second.
  OncePerTap once;
  std::vector<FaultedRequest> all;
  const auto tap = [&](const ActionSource& source) {
    const size_t action = once.begin(source, 1);
    FaultedRequest add;
    add.operation = "cart/addItem";
    all.push_back(add);
    return once.check(action, all, all.size() - 1);
  };
  EXPECT_FALSE(tap(tapSource(apple.add, "%add")));
  apple.name->setText("香蕉");
  const auto banana = tap(tapSource(apple.add, "%add"));
  EXPECT_FALSE(banana) << "the reused button adds another goods: " << *banana;
  EXPECT_TRUE(tap(tapSource(appleAgain.add, "%add"))) << "苹果's button, now in the second cell";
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
