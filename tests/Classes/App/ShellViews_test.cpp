#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/App/CustomNavigationBar.h"
#include "Classes/App/RTutorialView.h"
#include "Classes/App/UIBarButtonItemQZCategory.h"
#include "Classes/App/UIViewControllerBarItem.h"
#include "platform/sys/DeviceInfo.h"
#include "platform/ui/ImageBundle.h"
#include "platform/ui/NavigationController.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

// A device reporting a given system version.
class DeviceOfVersion : public sys::DeviceInfo {
 public:
  explicit DeviceOfVersion(std::string version) : version_(std::move(version)) {}
  std::string systemVersion() const override { return version_; }

 private:
  std::string version_;
};

class ShellViewTest : public ui::testing::UiTest {
 protected:
  void TearDown() override { sys::DeviceInfo::setCurrentForTesting(nullptr); }
  static void runOn(const char* version) {
    sys::DeviceInfo::setCurrentForTesting(std::make_shared<DeviceOfVersion>(version));
  }
};

TEST(RTutorialView, PageRoundsHalvesAwayFromZero) {
  struct Case {
    double offset;
    long page;
  };
  for (const auto& c : {Case{0, 0}, Case{159, 0}, Case{160, 1}, Case{476.8, 1}, Case{480, 2},
                        Case{640, 2}, Case{-100, 0}, Case{-160, -1}}) {
    EXPECT_EQ(tutorialPageForOffset(c.offset, 320), c.page) << c.offset;
  }
  EXPECT_EQ(tutorialPageForOffset(100, 0), 0);
}

class TutorialListener : public RTutorial {
 public:
  void tutorialView(RTutorialView&, unsigned page) override { pages.push_back(page); }
  void tutorialDidFinish(RTutorialView&) override { ++finished; }
  std::vector<unsigned> pages;
  int finished = 0;
};

TEST_F(ShellViewTest, TutorialBackgroundFollowsThePagesAndReportsOnlyPageChanges) {
  ui::ImageBundle::shared().registerImage("learn_bg", {640, 568});
  ui::ImageBundle::shared().registerImage("learn_start", {150, 44});
  auto tutorial = RTutorialView::make(rootView()->bounds());
  auto listener = std::make_shared<TutorialListener>();
  tutorial->tutorialDelegate = listener;
  tutorial->setBackgroundImage(ui::Image::named("learn_bg"));
  tutorial->setLearningImageNames({"learn_1", "learn_2", "learn_3"});
  rootView()->addSubview(tutorial);
  driver.settle();
  ASSERT_EQ(tutorial->learningPages.size(), 3u);
  EXPECT_EQ(tutorial->learningPages[2]->tag, 10002);
  EXPECT_EQ(tutorial->doneButton->frame().size, (ui::Size{150, 44}));

  struct Step {
    double offset;
    double background;  // its offset: (640 - 320) × x ÷ (960 - 320)
    bool doneShown;
  };
  const Step steps[] = {{100, 50, false}, {150, 75, false}, {320, 160, false}, {480, 240, true},
                        {640, 320, true}, {700, 320, true}, {-40, 320, false}};
  for (const auto& step : steps) {
    tutorial->pagesScrollView->setContentOffset({step.offset, 0});
    EXPECT_DOUBLE_EQ(tutorial->backgroundScrollView->contentOffset().x, step.background)
        << step.offset;
    EXPECT_EQ(!tutorial->doneButton->isHidden(), step.doneShown) << step.offset;
  }
  EXPECT_EQ(listener->pages, (std::vector<unsigned>{1, 2, 0}));
  EXPECT_EQ(tutorial->pageControl->currentPage(), 0);
}

TEST(UIViewControllerBarItem, LeftSpacerFollowsTheSystemVersion) {
  for (const auto& [version, width] :
       std::vector<std::pair<double, double>>{{6.1, 5}, {6.99, 5}, {7.0, -6}, {8.1, -6}}) {
    EXPECT_EQ(UIViewControllerBarItem::leftSpacerWidth(version), width) << version;
  }
}

TEST_F(ShellViewTest, LeftImageBuilderKeepsAnExistingRightItemAndOtherwiseMakesATextButton) {
  runOn("8.1");
  int confirmed = 0, left = 0;
  auto screen = std::make_shared<ui::ViewController>();
  UIViewControllerBarItem::configLeftImage(
      *screen, "nav_back", "nav_back", [&] { ++left; }, "", "", [&] { ++confirmed; }, "确定");
  const auto& items = screen->navigationItem()->leftBarButtonItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->width, -6);
  auto right = std::dynamic_pointer_cast<ui::Button>(
      screen->navigationItem()->rightBarButtonItem()->customView());
  ASSERT_TRUE(right);
  EXPECT_EQ(right->titleForState(ui::kControlStateNormal), "确定");
  EXPECT_EQ(right->frame().size, (ui::Size{40, 32}));
  right->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(confirmed, 1);

  const auto kept = screen->navigationItem()->rightBarButtonItem();
  UIViewControllerBarItem::configLeftImage(
      *screen, "a", "b", [&] { ++left; }, "", "", [] {}, "另一个");
  EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), kept);
  std::static_pointer_cast<ui::Button>(
      screen->navigationItem()->leftBarButtonItems()[1]->customView())
      ->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(left, 1);
}

TEST_F(ShellViewTest, BackItemBuilderPopsAndTitlesTheScreen) {
  runOn("6.1");
  auto root = std::make_shared<ui::ViewController>();
  auto screen = std::make_shared<ui::ViewController>();
  auto stack = ui::NavigationController::withRootViewController(root);
  stack->pushViewController(screen, false);
  UIViewControllerBarItem::createBackBarItemWithTitle(*screen, "搜索结果");
  EXPECT_EQ(screen->title(), "搜索结果");
  const auto& items = screen->navigationItem()->leftBarButtonItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->width, 5);
  std::static_pointer_cast<ui::Button>(items[1]->customView())
      ->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  driver.advance(1);
  EXPECT_EQ(stack->viewControllers().size(), 1u);
}

class Counter {
 public:
  void hit() { ++hits; }
  int hits = 0;
};

TEST_F(ShellViewTest, BarButtonItemFactoryByVersionTitleAndImage) {
  const auto image = ui::Image::withColor(ui::Color::redColor(), {30, 30});
  runOn("7.0");
  EXPECT_FALSE(
      UIBarButtonItemQZCategory::barButtonItemWithImage(std::nullopt, image, {60, 30}, "完成"));
  auto text = UIBarButtonItemQZCategory::barButtonItemWithImage(image, image, {60, 30}, "完成");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->title(), "完成");
  EXPECT_FALSE(text->customView());
  auto pictured = UIBarButtonItemQZCategory::barButtonItemWithImage(image, image, {60, 30}, "");
  ASSERT_TRUE(pictured && pictured->customView());
  EXPECT_EQ(pictured->customView()->frame().size, (ui::Size{60, 30}));
  runOn("6.1");
  auto older = UIBarButtonItemQZCategory::barButtonItemWithImage(image, image, {60, 30}, "完成");
  auto button = std::dynamic_pointer_cast<ui::Button>(older->customView());
  ASSERT_TRUE(button);
  EXPECT_EQ(button->titleForState(ui::kControlStateNormal), "完成");
  UIBarButtonItemQZCategory::setCustomViewTitle(*older, "保存");
  EXPECT_EQ(button->titleForState(ui::kControlStateNormal), "保存");

  // The same pair set twice still sends one action per tap.
  auto counter = std::make_shared<Counter>();
  UIBarButtonItemQZCategory::setTarget(*older, counter, &Counter::hit);
  UIBarButtonItemQZCategory::setTarget(*older, counter, &Counter::hit);
  button->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(counter->hits, 1);
  UIBarButtonItemQZCategory::setTarget(*text, counter, &Counter::hit);
  text->press();
  EXPECT_EQ(counter->hits, 2);
}

class BarListener : public CustomNavigationBarDelegate {
 public:
  void clickedNavigationBarBackButton() override { ++backs; }
  int backs = 0;
};

TEST_F(ShellViewTest, CustomNavigationBarTakesTheScreenWidthAndTellsItsDelegate) {
  EXPECT_EQ(CustomNavigationBar::metricsForSystemVersion(6.1).height, 44);
  EXPECT_EQ(CustomNavigationBar::metricsForSystemVersion(7.0).contentTop, 20);
  runOn("8.1");
  auto bar = CustomNavigationBar::make({10, 10, 100, 30});
  EXPECT_EQ(bar->frame(), (ui::Rect{0, 0, 320, 64}));
  EXPECT_EQ(bar->backButton->frame(), (ui::Rect{5, 26, 36, 32}));
  EXPECT_EQ(bar->rightButton->frame(), (ui::Rect{279, 26, 36, 32}));
  EXPECT_TRUE(bar->rightButton->isHidden());
  bar->setTitle("Mirevo");
  EXPECT_EQ(bar->title(), "Mirevo");
  rootView()->addSubview(bar);
  EXPECT_TRUE(driver.tap(bar->backButton));  // no delegate: nothing happens
  auto listener = std::make_shared<BarListener>();
  bar->delegate = listener;
  EXPECT_TRUE(driver.tap(bar->backButton));
  EXPECT_EQ(listener->backs, 1);
  EXPECT_TRUE(driver.findByText("Mirevo"));
}

}  // namespace
}  // namespace mirevo
