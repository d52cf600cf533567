/*
 * Checks ScrollView through the test driver and the virtual clock: dragging, flinging, paging and
 * animated offsets. The delegate's callbacks are logged in order, and scrollViewDidScroll is
 * counted apart from them. Other tests cover contentOffset observers, run loop modes while the
 * user scrolls, and scroll views inside one another. The rest cover how the offset comes back into
 * range when the content inset, content size or view size changes. At rest the offset moves at
 * once and the delegate hears it; under a finger, in a fling or in a scroll animation it is left
 * to that move. expectRestsAfter is the shared check for the at-rest cases.
 */
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Button.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// Logs each callback by name in the order it came. Scrolls are only counted, since tests compare
// their number, not their place.
class Recorder : public ScrollViewDelegate {
 public:
  std::vector<std::string> log;
  int scrolls = 0;
  void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
  void scrollViewWillBeginDragging(ScrollView&) override { log.push_back("willBeginDragging"); }
  void scrollViewWillEndDragging(ScrollView&, Point, Point*) override { log.push_back("willEndDragging"); }
  void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
    log.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
  }
  void scrollViewWillBeginDecelerating(ScrollView&) override { log.push_back("willBeginDecelerating"); }
  void scrollViewDidEndDecelerating(ScrollView&) override { log.push_back("didEndDecelerating"); }
  void scrollViewDidEndScrollingAnimation(ScrollView&) override { log.push_back("didEndScrollingAnimation"); }
};

class ScrollViewTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 150});
    // Content three times the view's 320-point width, so x can run from 0 to 640.
    scroll->setContentSize({960, 150});
    rootView()->addSubview(scroll);
    recorder = std::make_shared<Recorder>();
    scroll->setDelegate(recorder);
  }
  // A change made to `list` resting at `offset` leaves it at `expected`, and
  // the delegate hears a move exactly when there was one.
  void expectRestsAfter(const char* name, ScrollView& list, Point offset, const std::function<void()>& change,
                        Point expected) {
    list.setContentOffset(offset);
    // Makes sure the start offset was accepted before the change is tested.
    ASSERT_EQ(list.contentOffset(), offset) << name;
    const int scrolls = recorder->scrolls;
    change();
    EXPECT_EQ(list.contentOffset(), expected) << name << ": " << toString(list.contentOffset());
    // A change that moves the offset must report exactly one scroll.
    EXPECT_EQ(recorder->scrolls - scrolls, offset == expected ? 0 : 1) << name;
  }
  std::shared_ptr<ScrollView> scroll;
  std::shared_ptr<Recorder> recorder;
};

TEST_F(ScrollViewTest, DragMovesTheContentUnderTheFingerAndObserversHearBeforeAndAfter) {
  std::vector<std::string> changes;
  // With the prior flag, each change is reported once before and once after it is made.
  auto observation = scroll->observe("contentOffset", kObserveNew | kObserveOld | kObservePrior,
                                     [&](const KeyValueChange& c) {
                                       changes.push_back(c.isPrior ? "prior" : "after");
                                       if (!c.isPrior) {
                                         EXPECT_TRUE(c.newAs<Point>());
                                       }
                                     });
  // A 100-point drag to the left, in 4 steps, moves the offset 100 to the right.
  ASSERT_TRUE(driver.drag(scroll, {300, 75}, {200, 75}, 4));
  EXPECT_TRUE(scroll->isDragging());
  EXPECT_EQ(scroll->contentOffset(), (Point{100, 0}));
  ASSERT_GE(changes.size(), 2u);
  EXPECT_EQ(changes[0], "prior");
  EXPECT_EQ(changes[1], "after");
  // Released without speed, so dragging ends with no deceleration.
  ASSERT_TRUE(driver.release());
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"willBeginDragging", "willEndDragging", "didEndDragging"}));
  // Ending the observation stops its reports, as the unchanged count below shows.
  observation.reset();
  const size_t seen = changes.size();
  scroll->setContentOffset({0, 0});
  EXPECT_EQ(changes.size(), seen);
}

TEST_F(ScrollViewTest, AnObserverEndedByAnEarlierOneDuringAReportIsNotCalled) {
  Observation second;
  int secondCalls = 0;
  // The first observer ends the second during the same report; the second must then not be called.
  auto first = scroll->observe("contentOffset", kObserveNew, [&](const KeyValueChange&) { second.reset(); });
  second = scroll->observe("contentOffset", kObserveNew, [&](const KeyValueChange&) { ++secondCalls; });
  scroll->setContentOffset({10, 0});
  EXPECT_EQ(secondCalls, 0);
}

TEST_F(ScrollViewTest, PagingSettlesOnTheNextPageAfterTheDeceleration) {
  scroll->pagingEnabled = true;
  // Starts on the second page of three.
  scroll->setContentOffset({320, 0});
  recorder->log.clear();
  ASSERT_TRUE(driver.swipe(scroll, {250, 75}, {200, 75}, {-500, 0}));
  EXPECT_TRUE(scroll->isDecelerating());
  driver.advance(0.25);
  // The 50-point drag left the offset at 370; the fling carries it on towards the next page at
  // 640.
  EXPECT_GT(scroll->contentOffset().x, 370);
  EXPECT_LT(scroll->contentOffset().x, 640);
  driver.advance(0.25);
  EXPECT_EQ(scroll->contentOffset(), (Point{640, 0}));
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"willBeginDragging", "willEndDragging", "didEndDragging(decelerate)",
                                                     "willBeginDecelerating", "didEndDecelerating"}));
  // A short drag without speed falls back to the nearest page.
  ASSERT_TRUE(driver.swipe(scroll, {100, 75}, {200, 75}));
  driver.advance(0.5);
  EXPECT_EQ(scroll->contentOffset(), (Point{640, 0}));
}

TEST_F(ScrollViewTest, DefaultModeTimersWaitWhileTheUserScrolls) {
  int ticksDefault = 0, ticksCommon = 0;
  auto& loop = sys::RunLoop::main();
  auto a = loop.scheduleTimer(sys::Seconds(0.1), true, [&](sys::Timer&) { ++ticksDefault; });
  // Only this timer is scheduled in the common modes; the other uses the default mode.
  auto b = loop.scheduleTimer(sys::Seconds(0.1), true, [&](sys::Timer&) { ++ticksCommon; }, sys::RunLoopMode::Common);
  ASSERT_TRUE(driver.drag(scroll, {300, 75}, {200, 75}));
  driver.advance(1);
  EXPECT_EQ(ticksDefault, 0);
  // At 0.1 seconds a tick, the common-mode timer fires 10 times in one virtual second.
  EXPECT_EQ(ticksCommon, 10);
  ASSERT_TRUE(driver.release({-800, 0}));
  driver.advance(0.45);  // decelerating: still tracking
  EXPECT_EQ(ticksDefault, 0);
  // By 0.85 seconds after the release the deceleration is over, and default-mode ticks resume.
  driver.advance(0.4);
  EXPECT_GT(ticksDefault, 0);
  // Both timers repeat, so they are ended before the test returns.
  a->invalidate();
  b->invalidate();
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsWithTheScrollingAnimationCallback) {
  scroll->setContentOffset({640, 0}, true);
  // An animated set leaves the offset where it was until the clock moves.
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
  driver.advance(0.3);
  EXPECT_EQ(scroll->contentOffset(), (Point{640, 0}));
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"didEndScrollingAnimation"}));
  // The animation reports several scrolls along the way, but only one end callback.
  EXPECT_GT(recorder->scrolls, 5);
}

TEST_F(ScrollViewTest, ADragAlongAnAxisTheContentCannotMoveOnGoesToTheOuterScrollView) {
  auto outer = std::make_shared<ScrollView>(Rect{0, 200, 320, 300});
  outer->setContentSize({320, 1000});
  rootView()->addSubview(outer);
  auto inner = std::make_shared<ScrollView>(Rect{0, 0, 320, 150});
  // The content is as high as the inner view, so the inner view cannot move vertically.
  inner->setContentSize({960, 150});
  outer->addSubview(inner);
  // A 100-point swipe upward moves the outer view instead.
  ASSERT_TRUE(driver.swipe(inner, {160, 120}, {160, 20}));
  EXPECT_EQ(inner->contentOffset(), (Point{0, 0}));
  EXPECT_EQ(outer->contentOffset(), (Point{0, 100}));
  // Only its lower part shows now.
  ASSERT_TRUE(driver.swipe(inner, {300, 120}, {100, 120}));
  EXPECT_EQ(inner->contentOffset(), (Point{200, 0}));
}

TEST_F(ScrollViewTest, PulledPastTheTopItRestsWithinInsetsSetWhileItBouncesBack) {
  auto list = std::make_shared<ScrollView>(Rect{0, 200, 320, 300});
  list->setContentSize({320, 1000});
  list->alwaysBounceVertical = true;
  rootView()->addSubview(list);
  // A refresh control pins its view once the finger has let go past 65.
  auto pin = list->observe("contentOffset", kObserveNew, [&](const KeyValueChange& c) {
    if (list->isDecelerating() && !list->isDragging() && c.newAs<Point>()->y < -65) {
      list->setContentInset({65, 0, 0, 0});
    }
  });
  // A 66-point drag down gives an offset of -66, past the 65 of the observer's check.
  ASSERT_TRUE(driver.drag(list, {160, 50}, {160, 116}));
  EXPECT_EQ(list->contentOffset(), (Point{0, -66}));
  ASSERT_TRUE(driver.release());
  driver.advance(1);
  EXPECT_EQ(list->contentInset().top, 65);
  // The inset set during the bounce back keeps the list at -65 instead of 0.
  EXPECT_EQ(list->contentOffset(), (Point{0, -65}));
}

// A list pinned 65 points down by its top inset, at rest, as a refresh
// control leaves it while it waits for its data.
class PinnedListTest : public ScrollViewTest {
 protected:
  void SetUp() override {
    ScrollViewTest::SetUp();
    list = std::make_shared<ScrollView>(Rect{0, 64, 320, 504});
    list->setContentSize({320, 1000});
    list->alwaysBounceVertical = true;
    rootView()->addSubview(list);
    list->setContentInset({65, 0, 0, 0});
    list->setContentOffset({0, -65});
    driver.settle();
  }
  // Where the content shows, an animation of the bounds included.
  double shownOffsetY() const { return std::get<Rect>(*list->layer().presentationValue("bounds")).minY(); }
  std::shared_ptr<ScrollView> list;
};

TEST_F(PinnedListTest, AnInsetThatShrinksAtRestBringsTheOffsetBackAlongWithItsAnimation) {
  View::animate(0.25, [&] { list->setContentInset({}); });
  // The inset is gone, so 0 is the lowest offset allowed.
  EXPECT_EQ(list->contentOffset(), (Point{0, 0})) << "the model rests in the new range at once";
  driver.advance(0.125);
  // Halfway through, what is shown lies between -65 and 0.
  EXPECT_LT(shownOffsetY(), -1) << "still moving with the inset";
  EXPECT_GT(shownOffsetY(), -64);
  driver.advance(0.125);
  EXPECT_EQ(shownOffsetY(), 0);
  EXPECT_FALSE(list->isDecelerating());

  // Without an animation it settles at once.
  list->setContentInset({65, 0, 0, 0});
  list->setContentOffset({0, -65});
  list->setContentInset({});
  EXPECT_EQ(list->contentOffset(), (Point{0, 0}));
}

TEST_F(PinnedListTest, OnlyAnOffsetLeftOutsideTheNewRangeMoves) {
  struct Case {
    const char* name;
    Point offset;
    EdgeInsets newInset;
    Point expected;
  };
  // The list is 504 high with 1000 of content, so the end is 496 plus the bottom inset.
  const Case cases[] = {
      {"inside the new range", {0, 300}, {}, {0, 300}},
      {"a growing inset", {0, -65}, {120, 0, 0, 0}, {0, -65}},
      {"past the bottom when the bottom inset goes", {0, 1000 - 504 + 40}, {65, 0, 0, 0}, {0, 1000 - 504}},
  };
  for (const auto& c : cases) {
    // Each case starts from the same range, from -65 up to 536.
    list->setContentInset({65, 0, 40, 0});
    list->setContentOffset(c.offset);
    list->setContentInset(c.newInset);
    EXPECT_EQ(list->contentOffset(), c.expected) << c.name;
  }
}

TEST_F(PinnedListTest, AnInsetThatShrinksUnderTheFingerLeavesTheOffsetToTheRelease) {
  // The 40-point drag down pulls the offset past -65.
  ASSERT_TRUE(driver.drag(list, {160, 100}, {160, 140}));
  const Point held = list->contentOffset();
  EXPECT_LT(held.y, -65);
  list->setContentInset({});
  EXPECT_EQ(list->contentOffset(), held) << "the finger holds the content";
  ASSERT_TRUE(driver.release());
  driver.advance(1);
  // The release brings the offset into the new range, whose top is now 0.
  EXPECT_EQ(list->contentOffset(), (Point{0, 0}));
}

// A list refilled with less content while it rests: the offset comes back
// into the new range, and the delegate hears the move.
TEST_F(ScrollViewTest, ContentThatShrinksAtRestBringsTheOffsetBackIntoRange) {
  struct Case {
    const char* name;
    Size before;
    Point offset;
    Size after;
    Point expected;
  };
  const Case cases[] = {
      {"past the new end", {320, 1300}, {0, 796}, {320, 900}, {0, 900 - 504}},
      {"inside the new range", {320, 1300}, {0, 300}, {320, 900}, {0, 300}},
      {"shorter than the view", {320, 1300}, {0, 796}, {320, 200}, {0, 0}},
      {"growing content", {320, 1300}, {0, 796}, {320, 3000}, {0, 796}},
      {"narrower content", {960, 504}, {640, 0}, {480, 504}, {480 - 320, 0}},
  };
  auto list = std::make_shared<ScrollView>(Rect{0, 64, 320, 504});
  rootView()->addSubview(list);
  list->setDelegate(recorder);
  for (const auto& c : cases) {
    // Each case sets its own content first, then starts from its own offset.
    list->setContentSize(c.before);
    expectRestsAfter(c.name, *list, c.offset, [&] { list->setContentSize(c.after); }, c.expected);
  }
}

TEST_F(ScrollViewTest, ContentThatShrinksWhileItMovesLeavesTheOffsetToTheMove) {
  auto list = std::make_shared<ScrollView>(Rect{0, 64, 320, 504});
  list->setContentSize({320, 1300});
  rootView()->addSubview(list);

  // Under the finger: the finger holds it; the release brings it back.
  list->setContentOffset({0, 796});
  // A 100-point drag down takes 796 to 696.
  ASSERT_TRUE(driver.drag(list, {160, 200}, {160, 300}));
  const Point held = list->contentOffset();
  EXPECT_EQ(held, (Point{0, 696}));
  list->setContentSize({320, 900});
  // 696 is past the new end of 396, yet the finger keeps it there.
  EXPECT_EQ(list->contentOffset(), held) << "the finger holds the content";
  ASSERT_TRUE(driver.release());
  driver.advance(1);
  EXPECT_EQ(list->contentOffset(), (Point{0, 900 - 504}));

  // A running scroll goes on as it was sent.
  list->setContentSize({320, 1300});
  list->setContentOffset({0, 0});
  list->setContentOffset({0, 796}, true);
  // Stops partway through the scroll animation to 796.
  driver.advance(0.1);
  const Point moving = list->contentOffset();
  list->setContentSize({320, 900});
  EXPECT_TRUE(list->isScrollAnimating());
  EXPECT_EQ(list->contentOffset(), moving);
}

// A list that grows back while it rests (the keyboard leaving a checkout):
// an offset the larger view leaves past the end comes back into range, and
// the delegate hears the move; one still in range stays where it is.
TEST_F(ScrollViewTest, AViewThatGrowsAtRestBringsTheOffsetBackIntoRange) {
  struct Case {
    const char* name;
    bool byFrame;  // else by its bounds
    Size before;
    Point offset;
    Size after;
    Point expected;
  };
  // The content is 664 high and 960 wide below a top inset of 64.
  const Case cases[] = {
      {"taller, past the new end", true, {320, 298}, {0, 268}, {320, 568}, {0, 664 - 568}},
      {"taller by its bounds", false, {320, 298}, {0, 268}, {320, 568}, {0, 664 - 568}},
      {"taller, still in range", true, {320, 298}, {0, 50}, {320, 568}, {0, 50}},
      {"taller than the content", true, {320, 298}, {0, 268}, {320, 800}, {0, -64}},
      {"wider, past the new end", false, {320, 298}, {600, 0}, {640, 298}, {960 - 640, 0}},
      {"shorter", true, {320, 568}, {0, 96}, {320, 298}, {0, 96}},
      {"shorter, at the top", true, {320, 568}, {0, -64}, {320, 298}, {0, -64}},
  };
  auto list = std::make_shared<ScrollView>(Rect{0, 0, 320, 298});
  list->setContentSize({960, 664});
  list->setContentInset({64, 0, 0, 0});
  rootView()->addSubview(list);
  list->setDelegate(recorder);
  for (const auto& c : cases) {
    // Each case restarts at its own starting size.
    list->setFrame({{0, 0}, c.before});
    const auto grow = [&] {
      if (c.byFrame) {
        list->setFrame({{0, 0}, c.after});
      } else {
        list->setBounds({list->bounds().origin, c.after});
      }
    };
    expectRestsAfter(c.name, *list, c.offset, grow, c.expected);
    // Either way of growing leaves the view at the new size.
    EXPECT_EQ(list->bounds().size, c.after) << c.name;
  }
}

// The keyboard's animation: the model rests in range at once, and what is
// shown moves there along with the growing frame.
TEST_F(ScrollViewTest, AViewThatGrowsInAnAnimationBringsTheOffsetBackAlongWithIt) {
  auto list = std::make_shared<ScrollView>(Rect{0, 0, 320, 298});
  list->setContentSize({320, 664});
  rootView()->addSubview(list);
  // 664 - 298 = 366 is the end for the starting height.
  list->setContentOffset({0, 366});
  View::animate(0.25, [&] { list->setFrame({0, 0, 320, 568}); });
  // 664 - 568 = 96 is the new end.
  EXPECT_EQ(list->contentOffset(), (Point{0, 96}));
  const auto shownOffsetY = [&] { return std::get<Rect>(*list->layer().presentationValue("bounds")).minY(); };
  driver.advance(0.125);
  EXPECT_LT(shownOffsetY(), 366 - 1) << "on its way";
  EXPECT_GT(shownOffsetY(), 96 + 1);
  driver.advance(0.125);
  EXPECT_EQ(shownOffsetY(), 96);
}

// A finger or a fling decides where the content rests; it comes to rest
// within the range of the grown view.
TEST_F(ScrollViewTest, AViewThatGrowsWhileItMovesLeavesTheOffsetToTheMove) {
  auto list = std::make_shared<ScrollView>(Rect{0, 0, 320, 298});
  list->setContentSize({320, 664});
  rootView()->addSubview(list);

  // Under the finger: the finger holds it; the release brings it back.
  list->setContentOffset({0, 366});
  // A 50-point drag down takes 366 to 316.
  ASSERT_TRUE(driver.drag(list, {160, 200}, {160, 250}));
  const Point held = list->contentOffset();
  EXPECT_EQ(held, (Point{0, 316}));
  list->setFrame({0, 0, 320, 568});
  EXPECT_EQ(list->contentOffset(), held) << "the finger holds the content";
  ASSERT_TRUE(driver.release());
  driver.advance(1);
  EXPECT_FALSE(list->isDecelerating());
  // The release brings the offset to the grown view's end at 96.
  EXPECT_EQ(list->contentOffset(), (Point{0, 96}));

  // A fling towards the end, then the view grows while it slows down: it
  // goes on moving and comes to rest at the new end.
  list->setFrame({0, 0, 320, 298});
  list->setContentOffset({0, 0});
  // An upward fling at 2000 points a second towards the end of the content.
  ASSERT_TRUE(driver.swipe(list, {160, 280}, {160, 20}, {0, -2000}));
  ASSERT_TRUE(list->isDecelerating());
  driver.advance(0.1);
  const Point moving = list->contentOffset();
  list->setFrame({0, 0, 320, 568});
  EXPECT_TRUE(list->isDecelerating());
  EXPECT_EQ(list->contentOffset(), moving) << "the fling goes on";
  driver.advance(1);
  EXPECT_FALSE(list->isDecelerating());
  // The fling ends at the grown view's end at 96.
  EXPECT_EQ(list->contentOffset(), (Point{0, 96}));
}

TEST_F(ScrollViewTest, ScrollingCancelsTheTouchOfAButtonInside) {
  std::vector<std::string> events;
  auto b = std::make_shared<Button>(Rect{0, 0, 320, 150});
  b->addAction([&](Control&) { events.push_back("down"); }, kControlEventTouchDown);
  b->addAction([&](Control&) { events.push_back("cancel"); }, kControlEventTouchCancel);
  b->addAction([&](Control&) { events.push_back("up"); }, kControlEventTouchUpInside);
  scroll->addSubview(b);
  ASSERT_TRUE(driver.swipe(b, {300, 75}, {100, 75}));
  // The scroll takes the touch, so the button gets its down and then a cancel, never an up.
  EXPECT_EQ(events, (std::vector<std::string>{"down", "cancel"}));
}

}  // namespace
}  // namespace mirevo::ui
