/*
 * Checks view controller containment and the appearance callbacks it reports: navigation push and
 * pop, the interactive pop swipe, tab switching, modal present and dismiss, and swapping a
 * window's root. RecordingController writes "Name.event" entries into the fixture's log. show()
 * installs a root, settles and clears the log, so each test sees only the callbacks its own
 * actions cause. The Driver advances time and delivers taps and swipes, and its results show
 * whether a touch got through.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

using testing::RecordingController;

class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test lays out on a 320 by 568 screen at scale 2.
    Screen::main().setForTesting({320, 568}, 2);
    window = std::make_shared<Window>();
  }
  std::shared_ptr<RecordingController> make(const std::string& name) {
    // Controllers write through a pointer to the fixture's log, so they depend on the fixture
    // still being alive.
    return std::make_shared<RecordingController>(name, &log);
  }
  void show(const std::shared_ptr<ViewController>& root) {
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    driver.settle();
    log.clear();
  }
  std::vector<std::string> log;
  std::shared_ptr<Window> window;
  Driver driver;
};

TEST_F(NavigationTest, PushAndPopCallTheAppearanceMethodsInOrder) {
  auto a = make("A"), b = make("B");
  auto nav = NavigationController::withRootViewController(a);
  show(nav);
  // A non-animated push runs the whole sequence inside the call. The new screen loads, both "will"
  // callbacks come before both "did" callbacks, and the outgoing screen goes first in each pair.
  nav->pushViewController(b, false);
  EXPECT_EQ(log, (std::vector<std::string>{"B.didLoad", "A.willDisappear", "B.willAppear", "A.didDisappear",
                                           "B.didAppear"}));
  log.clear();
  // In an animated pop, only the "will" callbacks happen at once. The "did" callbacks wait for
  // kTransitionDuration to pass.
  nav->popViewControllerAnimated(true);
  EXPECT_EQ(log, (std::vector<std::string>{"B.willDisappear", "A.willAppear"}));
  driver.advance(NavigationController::kTransitionDuration);
  EXPECT_EQ(log, (std::vector<std::string>{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  // Once popped, B no longer has a parent.
  EXPECT_EQ(b->parentViewController(), nullptr);
}

TEST_F(NavigationTest, ANewPushCompletesTheRunningAnimatedOne) {
  auto a = make("A"), b = make("B"), c = make("C");
  auto nav = NavigationController::withRootViewController(a);
  show(nav);
  nav->pushViewController(b, true);
  nav->pushViewController(c, true);
  // The second push completes the first at once: A's and B's "did" callbacks are logged before C
  // loads, while C's didAppear waits for time to advance.
  EXPECT_EQ(log, (std::vector<std::string>{"B.didLoad", "A.willDisappear", "B.willAppear", "A.didDisappear",
                                           "B.didAppear", "C.didLoad", "B.willDisappear", "C.willAppear"}));
  driver.advance(1);
  EXPECT_EQ(log.back(), "C.didAppear");
  EXPECT_EQ(nav->topViewController(), c);
}

// As on a phone, a screen sliding in takes no touch until it has come to
// rest: a quick second tap on a button that pushes a screen does not reach
// whatever the coming screen shows at the same place.
TEST_F(NavigationTest, TouchesWaitForAnAnimatedPushToEnd) {
  auto a = make("A"), b = make("B");
  auto nav = NavigationController::withRootViewController(a);
  show(nav);
  // Both buttons share this frame, so once B is on top a tap at next's place would reach order.
  const Rect place{10, 480, 300, 44};
  auto next = std::make_shared<Button>(place);
  next->setTitle("next");
  next->addAction([&nav, &b](Control&) { nav->pushViewController(b, true); }, kControlEventTouchUpInside);
  a->view()->addSubview(next);
  int ordered = 0;
  auto order = std::make_shared<Button>(place);
  order->setTitle("order");
  order->addAction([&ordered](Control&) { ++ordered; }, kControlEventTouchUpInside);
  b->view()->addSubview(order);

  EXPECT_TRUE(driver.tap(next));
  // The driver reports the tap as not delivered while B is still sliding in.
  EXPECT_FALSE(driver.tap(next)) << "the second tap of a double tap";
  EXPECT_EQ(ordered, 0);
  // Only after the push comes to rest does a tap reach the button on B.
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(driver.tap(order));
  EXPECT_EQ(ordered, 1);
}

// A screen that, once loaded, puts another root in the window (as a launch
// screen that goes straight on to the application's tabs).
class RootSwitcher : public RecordingController {
 public:
  RootSwitcher(std::vector<std::string>* log, std::weak_ptr<Window> window, std::shared_ptr<ViewController> next)
      : RecordingController("Launch", log), window_(std::move(window)), next_(std::move(next)) {}
  void viewDidLoad() override {
    RecordingController::viewDidLoad();
    // The window is held through a weak reference, so the screen does not keep it alive. The root
    // is swapped while the window is still installing this controller.
    if (auto w = window_.lock()) w->setRootViewController(next_);
  }

 private:
  std::weak_ptr<Window> window_;
  std::shared_ptr<ViewController> next_;
};

TEST_F(NavigationTest, ARootSwappedWhileTheIncomingRootLoadsWins) {
  struct Case {
    const char* name;
    bool windowShownFirst;
    bool inNavigation;
  };
  const Case cases[] = {{"hidden window, navigation root", false, true},
                        {"hidden window, plain root", false, false},
                        {"shown window, navigation root", true, true},
                        {"shown window, plain root", true, false}};
  // Each case gets a fresh window, so a root left by one case does not carry over to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window = std::make_shared<Window>();
    if (c.windowShownFirst) show(make("Old"));
    log.clear();
    auto tabs = make("Tabs");
    auto launch = std::make_shared<RootSwitcher>(&log, window, tabs);
    // The casts give both branches of the conditional the same type.
    window->setRootViewController(c.inNavigation ? std::static_pointer_cast<ViewController>(
                                                       NavigationController::withRootViewController(launch))
                                                 : std::static_pointer_cast<ViewController>(launch));
    window->makeKeyAndVisible();
    driver.settle();
    EXPECT_EQ(window->rootViewController(), tabs);
    EXPECT_EQ(tabs->appearance(), ViewController::Appearance::Appeared);
    EXPECT_NE(launch->appearance(), ViewController::Appearance::Appeared);
    // The launch screen never appears, and the tabs appear exactly once. Afterwards the tabs' view
    // is the window's only subview.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Launch.didAppear"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Tabs.didAppear"), 1);
    ASSERT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(window->subviews().front(), tabs->view());
  }
}

TEST_F(NavigationTest, ControllersPushedOffScreenAppearOnlyWithTheirContainer) {
  auto a = make("A"), b = make("B");
  auto nav = NavigationController::withRootViewController(a);
  nav->pushViewController(b, false);
  // A push before the controller is in a window reports nothing.
  EXPECT_EQ(log, (std::vector<std::string>{}));
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  // On showing, only the top controller loads and appears, and A's view is never loaded.
  EXPECT_EQ(log, (std::vector<std::string>{"B.didLoad", "B.willAppear", "B.didAppear"}));
  EXPECT_EQ(a->isViewLoaded(), false);
}

TEST_F(NavigationTest, TabSwitchDisappearsTheOldTabFirst) {
  auto home = make("Home"), orders = make("Orders");
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({NavigationController::withRootViewController(home),
                            NavigationController::withRootViewController(orders)});
  show(tabs);
  // The switch goes through the tab bar like a tap. The old tab's "will" comes before the new
  // one's, and likewise for "did".
  ASSERT_TRUE(driver.switchTab(1));
  EXPECT_EQ(log, (std::vector<std::string>{"Orders.didLoad", "Home.willDisappear", "Orders.willAppear",
                                           "Home.didDisappear", "Orders.didAppear"}));
  EXPECT_EQ(tabs->selectedIndex(), 1u);
}

// A tab shows the item its root screen sets up (title and picture), as a
// finger finds it by its title; an item set on the navigation controller
// itself still wins.
TEST_F(NavigationTest, ATabShowsItsRootScreensItemUnlessItsNavigationSetsOne) {
  auto home = make("Home"), orders = make("Orders");
  home->setTitle("首页");
  orders->setTitle("订单列表");
  auto ordersNav = NavigationController::withRootViewController(orders);
  auto tabs = std::make_shared<TabBarController>();
  auto mineNav = NavigationController::withRootViewController(make("Mine"));
  // This item on the navigation controller wins over the title of its root screen.
  mineNav->setTabBarItem(std::make_shared<TabBarItem>("我的", std::nullopt, std::nullopt));
  tabs->setViewControllers({NavigationController::withRootViewController(home), ordersNav, mineNav});
  show(tabs);
  ASSERT_TRUE(driver.switchTab("订单列表")) << driver.lastError();
  EXPECT_EQ(tabs->selectedIndex(), 1u);
  EXPECT_TRUE(driver.switchTab("我的")) << driver.lastError();
  // Retitling the root screen after it is shown changes its tab's label once the run loop settles.
  orders->setTitle("我的订单");
  driver.settle();
  EXPECT_TRUE(driver.switchTab("我的订单")) << driver.lastError();
}

// The delegate refuses every selection and counts how often it is asked.
class Refuser : public TabBarControllerDelegate {
 public:
  int asked = 0;
  bool shouldSelectViewController(TabBarController&, ViewController&) override {
    ++asked;
    return false;
  }
};

TEST_F(NavigationTest, ShouldSelectIsAskedForTapsButNotForSelectionInCode) {
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({make("A"), make("B")});
  auto refuser = std::make_shared<Refuser>();
  tabs->delegate = refuser;
  show(tabs);
  ASSERT_TRUE(driver.switchTab(1));
  // The tapped switch asked the delegate and was refused, so tab 0 stays selected.
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  EXPECT_EQ(refuser->asked, 1);
  // Selection in code skips the delegate and takes effect.
  tabs->setSelectedIndex(1);
  EXPECT_EQ(tabs->selectedIndex(), 1u);
  EXPECT_EQ(refuser->asked, 1);
}

TEST_F(NavigationTest, TabBarHidesWhileAPushedControllerAsksForIt) {
  auto root = make("Root");
  auto nav = NavigationController::withRootViewController(root);
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({nav});
  show(tabs);
  EXPECT_TRUE(driver.find<TabBar>());
  auto detail = make("Detail");
  detail->hidesBottomBarWhenPushed = true;
  // While the detail screen is on top, the tab bar is removed from the view tree. Going back and
  // letting the animation finish brings it back.
  nav->pushViewController(detail, false);
  driver.settle();
  EXPECT_FALSE(driver.find<TabBar>());
  ASSERT_TRUE(driver.goBack());
  driver.advance(1);
  EXPECT_TRUE(driver.find<TabBar>());
}

TEST_F(NavigationTest, PresentAndDismissCoverTheWholeScreenAndReportInOrder) {
  auto a = make("A"), modal = make("Modal");
  auto nav = NavigationController::withRootViewController(a);
  show(nav);
  // The "will" callbacks arrive at once, and didAppear after 0.4 seconds. The navigation
  // controller, not A, ends up as the presenting controller.
  a->presentViewController(modal, true);
  EXPECT_EQ(log, (std::vector<std::string>{"Modal.didLoad", "A.willDisappear", "Modal.willAppear"}));
  driver.advance(0.4);
  EXPECT_EQ(log.back(), "Modal.didAppear");
  EXPECT_EQ(nav->presentedViewController(), modal);
  EXPECT_EQ(modal->presentingViewController(), nav);
  log.clear();
  bool done = false;
  // A non-animated dismiss runs all four callbacks and the completion before returning.
  modal->dismissViewControllerAnimated(false, [&] { done = true; });
  EXPECT_EQ(log, (std::vector<std::string>{"Modal.willDisappear", "A.willAppear", "Modal.didDisappear", "A.didAppear"}));
  EXPECT_TRUE(done);
  EXPECT_FALSE(nav->presentedViewController());
}

TEST_F(NavigationTest, SwappingTheRootDisappearsTheOldRootFirst) {
  auto launch = make("Launch");
  show(launch);
  auto tabs = make("Tabs");
  window->setRootViewController(tabs);
  EXPECT_EQ(log, (std::vector<std::string>{"Tabs.didLoad", "Launch.willDisappear", "Tabs.willAppear",
                                           "Launch.didDisappear", "Tabs.didAppear"}));
  // The old root's view is taken out of the window.
  EXPECT_FALSE(launch->view()->superview());
}

TEST_F(NavigationTest, BackButtonNamesThePreviousScreenAndACustomLeftItemReplacesIt) {
  auto a = make("A"), b = make("B");
  a->setTitle("订单列表");
  b->setTitle("订单详情");
  auto nav = NavigationController::withRootViewController(a);
  show(nav);
  nav->pushViewController(b, false);
  driver.settle();
  EXPECT_TRUE(driver.findByText("订单详情"));
  EXPECT_TRUE(driver.findByText("订单列表"));  // the back button
  int customBacks = 0;
  auto button = std::make_shared<Button>(Rect{0, 0, 22, 44});
  button->setImage(Image::named("nav_back"));
  button->addAction([&](Control&) { ++customBacks; }, kControlEventTouchUpInside);
  auto spacer = BarButtonItem::withSystemItem(BarButtonSystemItem::FixedSpace);
  spacer->width = -6;
  // The left items are a -6 fixed space then the custom button. They replace the back button, so
  // the previous title is no longer shown, and the button starts at kEdgeMargin − 6.
  b->navigationItem()->setLeftBarButtonItems({spacer, BarButtonItem::withCustomView(button)});
  driver.settle();
  EXPECT_FALSE(driver.findByText("订单列表"));
  EXPECT_EQ(button->frame().minX(), NavigationBar::kEdgeMargin - 6);
  // Going back now fires the custom button's action instead of popping, so B stays on top.
  ASSERT_TRUE(driver.goBack());
  EXPECT_EQ(customBacks, 1);
  EXPECT_EQ(nav->topViewController(), b);
}

TEST_F(NavigationTest, ViewLoadsOnceAndAMemoryWarningReachesEveryController) {
  struct Warned : ViewController {
    int loads = 0, warnings = 0;
    void viewDidLoad() override { ++loads; }
    void didReceiveMemoryWarning() override { ++warnings; }
  };
  auto a = std::make_shared<Warned>(), b = std::make_shared<Warned>();
  auto nav = NavigationController::withRootViewController(a);
  show(nav);
  nav->pushViewController(b, false);
  // Asking for the view twice more does not load it again.
  a->view();
  a->view();
  EXPECT_EQ(a->loads, 1);
  // The warning reaches A even though it sits under B and is off screen.
  Application::sharedApplication().simulateMemoryWarning();
  EXPECT_EQ(a->warnings, 1);
  EXPECT_EQ(b->warnings, 1);
}

class OnlyWithTwo : public GestureRecognizerDelegate {
 public:
  std::weak_ptr<NavigationController> nav;
  int asked = 0;
  bool gestureRecognizerShouldBegin(GestureRecognizer&) override {
    ++asked;
    // The gesture may begin only when more than one controller is on the stack. This relies on the
    // navigation controller still being alive.
    return nav.lock()->viewControllers().size() != 1;
  }
};

TEST_F(NavigationTest, SwipeFromTheLeftEdgePopsAndAsksTheGestureDelegate) {
  auto a = make("A"), b = make("B");
  auto nav = NavigationController::withRootViewController(a);
  show(nav);
  auto gate = std::make_shared<OnlyWithTwo>();
  gate->nav = nav;
  nav->interactivePopGestureRecognizer()->delegate = gate;
  nav->pushViewController(b, false);
  // A 95-point swipe is asked about but is not far enough to pop.
  ASSERT_TRUE(driver.swipe(nav->view(), {5, 300}, {100, 300}));
  EXPECT_EQ(nav->topViewController(), b);  // not far enough
  ASSERT_TRUE(driver.swipe(nav->view(), {5, 300}, {250, 300}));
  driver.advance(1);
  EXPECT_EQ(nav->topViewController(), a);
  EXPECT_EQ(gate->asked, 2);
  // With one controller left the gesture does not begin at all.
  ASSERT_TRUE(driver.swipe(nav->view(), {5, 300}, {250, 300}));
  // The count stays at 2, so with one controller the delegate is not even asked.
  EXPECT_EQ(gate->asked, 2);
}

TEST_F(NavigationTest, ContentGoesUnderATranslucentBarAndBelowAnOpaqueOne) {
  auto a = make("A");
  auto nav = NavigationController::withRootViewController(a);
  show(nav);
  // Under a translucent bar, the content fills the whole screen.
  EXPECT_EQ(a->view()->frame(), (Rect{0, 0, 320, 568}));
  nav->navigationBar()->translucent = false;
  nav->view()->setNeedsLayout();
  driver.settle();
  // With an opaque bar, content starts 64 points down and is 568 − 64 = 504 tall.
  EXPECT_EQ(a->view()->frame(), (Rect{0, 64, 320, 504}));
  nav->setNavigationBarHidden(true);
  driver.settle();
  EXPECT_EQ(a->view()->frame(), (Rect{0, 0, 320, 568}));
}

// The insets the bars give a screen's first scroll view follow the bars as
// they hide and show (an overlay that hides the bar for a while), keep what
// the screen set itself, and carry content resting at the top along.
TEST_F(NavigationTest, AutomaticInsetsFollowTheBarAsItHidesAndShows) {
  auto screen = make("List");
  auto list = std::make_shared<ScrollView>(Rect{0, 10, 320, 400});
  list->setContentSize({320, 2000});
  list->setContentInset({5, 0, 0, 0});
  screen->view()->addSubview(list);
  auto nav = NavigationController::withRootViewController(screen);
  nav->setNavigationBarHidden(true);
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({nav});
  show(tabs);
  // The top inset is the screen's own 5 with no bar above. The offset of -5 shows the top of the
  // content.
  EXPECT_EQ(toString(list->contentInset()), "{5, 0, 49, 0}") << "no bar above: the tab bar's height below";
  EXPECT_EQ(list->contentOffset().y, -5);

  nav->setNavigationBarHidden(false);
  driver.settle();
  // The top inset is now 5 + 64 = 69. The content was resting at the top, so its offset follows to
  // -69.
  EXPECT_EQ(toString(list->contentInset()), "{69, 0, 49, 0}");
  EXPECT_EQ(list->contentOffset().y, -69) << "the top of the content right below the bar";

  nav->setNavigationBarHidden(true);
  driver.settle();
  EXPECT_EQ(toString(list->contentInset()), "{5, 0, 49, 0}");
  EXPECT_EQ(list->contentOffset().y, -5);

  // Content scrolled away stays where the user left it.
  nav->setNavigationBarHidden(false);
  driver.settle();
  list->setContentOffset({0, 300});
  nav->setNavigationBarHidden(true);
  driver.settle();
  nav->setNavigationBarHidden(false);
  driver.settle();
  EXPECT_EQ(toString(list->contentInset()), "{69, 0, 49, 0}");
  // The offset of 300, set after scrolling, survives the bar hiding and showing again.
  EXPECT_EQ(list->contentOffset().y, 300);
}

}  // namespace
}  // namespace mirevo::ui
