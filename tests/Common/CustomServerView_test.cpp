/*
 * Drives the custom-server panel inside a 320 by 568 window and checks what its fields start with,
 * which addresses it builds from them, and what it saves. Each test builds a panel through show(),
 * which hooks its confirm callback to the confirmed counter and lets the driver settle layout
 * before any check. Saved hosts live in the standard user defaults, so a panel made later in the
 * same process reads back what an earlier one stored.
 */
#include "Common/CustomServerView.h"

#include <gtest/gtest.h>

#include "platform/sys/UserDefaults.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace mirevo {
namespace {

class CustomServerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::main().setForTesting({320, 568}, 2);
    window = std::make_shared<ui::Window>();
    window->setRootViewController(std::make_shared<ui::ViewController>());
    window->makeKeyAndVisible();
  }
  std::shared_ptr<CustomServerView> show() {
    // The confirm callback only counts calls, so tapping OK must raise confirmed to exactly one.
    auto panel = CustomServerView::make({0, 64, 320, 300}, [this] { ++confirmed; });
    window->rootViewController()->view()->addSubview(panel);
    driver.settle();
    return panel;
  }
  std::shared_ptr<ui::Window> window;
  ui::Driver driver;
  int confirmed = 0;
};

TEST_F(CustomServerViewTest, EmptyFieldsAreSavedAsTheirDefaultsAndGiveNoAddress) {
  auto panel = show();
  EXPECT_EQ(panel->serverField->text(), "gw.mirevo.com");
  EXPECT_EQ(panel->mServerField->text(), "");
  EXPECT_EQ(panel->setupServerUrl(), "http://gw.mirevo.com/client.action?functionId=");
  EXPECT_EQ(panel->setupColorBuyUrl(), "http://color.mirevo.com/client.action?");
  EXPECT_EQ(panel->setupMServerUrl(), "");

  // A cleared gateway field yields no server address, yet the save below still stores the default
  // host for it.
  panel->serverField->setText("");
  ASSERT_TRUE(driver.type(panel->mServerField, "m.test:8080")) << driver.lastError();
  ASSERT_TRUE(driver.tapText("OK")) << driver.lastError();
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(panel->setupServerUrl(), std::nullopt);
  EXPECT_EQ(panel->setupMServerUrl(), "http://m.test:8080/union/index.action");
  auto& defaults = sys::UserDefaults::standardUserDefaults();
  EXPECT_EQ(defaults.stringForKey(kCustomServerGWKey), "gw.mirevo.com");
  EXPECT_EQ(defaults.stringForKey(kCustomServerMKey), "m.test:8080");
  EXPECT_FALSE(panel->mServerField->isFirstResponder());
}

TEST_F(CustomServerViewTest, APanelMadeAgainShowsTheHostsSavedLast) {
  auto first = show();
  first->messageField->setText("msg.test");
  first->clicked();
  first->removeFromSuperview();
  auto again = show();
  EXPECT_EQ(again->messageField->text(), "msg.test");
  EXPECT_EQ(again->setupMessageUrl(), "http://msg.test/client.action?functionId=");
  EXPECT_TRUE(driver.findByText("COLOR:"));
  EXPECT_TRUE(driver.findByText("M服务器"));
}

}  // namespace
}  // namespace mirevo
