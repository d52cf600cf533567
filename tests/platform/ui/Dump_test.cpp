/*
 * Checks that the driver's dump prints the visible window tree as indented lines, each giving a
 * view's class, frame, text and state, with the owning controller's name on its root view. A
 * navigation controller wraps Hello, and the test searches the dump for exact lines, so spacing
 * and punctuation in the expectations matter.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

class Hello : public ViewController {
 public:
  void viewDidLoad() override {
    setTitle("Mirevo");
    auto label = std::make_shared<Label>(Rect{20, 100, 200, 30});
    label->setText("Mirevo 为你而来");
    view()->addSubview(label);
    auto go = std::make_shared<Button>(Rect{20, 140, 100, 44});
    go->setTitle("开始");
    go->tag = 12;
    go->setEnabled(false);
    view()->addSubview(go);
    auto hidden = std::make_shared<Label>(Rect{0, 0, 10, 10});
    hidden->setText("never shown");
    hidden->setHidden(true);
    view()->addSubview(hidden);
  }
};

TEST(Dump, ShowsTheVisibleTreeWithFramesTextsStatesAndControllers) {
  // Fixes the screen at 320 by 568 with scale 2, which is why the window and Hello's view are both
  // expected at (0, 0, 320, 568).
  Screen::main().setForTesting({320, 568}, 2);
  auto window = std::make_shared<Window>();
  window->setRootViewController(NavigationController::withRootViewController(std::make_shared<Hello>()));
  window->makeKeyAndVisible();
  Driver driver;
  const std::string dump = driver.dump();
  EXPECT_NE(dump.find("Window (0, 0, 320, 568) [key]\n"), std::string::npos) << dump;
  // Indentation marks depth: the window's line has none, Hello's view has four spaces and its
  // subviews have six.
  EXPECT_NE(dump.find("\n    View (0, 0, 320, 568) <Hello>\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\n      Label (20, 100, 200, 30) \"Mirevo 为你而来\"\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\n      Button (20, 140, 100, 44) \"开始\" [tag=12, disabled]\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("NavigationBar (0, 20, 320, 44)"), std::string::npos) << dump;
  // The expected x of 134.5 equals (320 − 51) / 2, the title label placed midway across the bar's
  // width.
  EXPECT_NE(dump.find("Label (134.5, 11.5, 51, 21) \"Mirevo\""), std::string::npos) << dump;
  // The hidden label must not appear at all, so hidden views are left out of the dump.
  EXPECT_EQ(dump.find("never shown"), std::string::npos);
  // A control's private parts are not listed.
  EXPECT_EQ(dump.find("\"开始\"", dump.find("\"开始\"") + 1), std::string::npos);
}

}  // namespace
}  // namespace mirevo::ui
