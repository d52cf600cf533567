/*
 * Tests MyInfoVC alone as the root of a fresh navigation stack in a key window, against the sample
 * peers. It covers the header of an account without a name, the feedback banner request and its
 * red label, a refused banner, and the feedback row when logged out. signIn writes and flushes an
 * account record, and show() builds the screen and settles, so a record written before show is
 * what the header reads.
 */
#include "Classes/Login/MyInfoVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/Login/AccountManager.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/MineContactViewController.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/support/RestWaits.h"

namespace mirevo::testing {
namespace {

// The Mine tab's screen at the root of its stack, against the sample world.
class MineTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::main().setForTesting({320, 568}, 2);
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    peers.useAll();
  }
  void TearDown() override { sys::DispatchQueue::global().drain(); }

  // A new MyInfoVC on each call, inside its own stack and a window the size of the test screen;
  // settle() lets its first appearance run before any check.
  void show() {
    mine = std::make_shared<MyInfoVC>();
    stack = ui::NavigationController::withRootViewController(mine);
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    driver.settle();
  }
  // Copies the current record and marks it signed in with the sample account pin and the given
  // name; flush stores it. An empty name is allowed, and the header then shows the pin instead.
  static void signIn(const std::string& name) {
    auto record = AccountManager::shareInstance().userDataDic();
    record["pin"] = sample::kAccountPin;
    record["login"] = "1";
    record["userName"] = name;
    AccountManager::shareInstance().writeTable(record);
    AccountManager::shareInstance().flush();
  }
  // Counts the banner requests the product gateway has received so far.
  size_t bannerRequests() const { return peers.productGateway.calls("user/showfeedbackbanner").size(); }

  SamplePeers peers;
  std::shared_ptr<MyInfoVC> mine;
  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<ui::Window> window;
  ui::Driver driver;
};

TEST_F(MineTabTest, AnAccountWithoutANameShowsItsPin) {
  signIn("");
  show();
  EXPECT_EQ(mine->headView->contentLabel->text(), sample::kAccountPin);
  EXPECT_TRUE(ui::Driver::isVisible(*mine->headView->contentLabel));
  EXPECT_TRUE(mine->headView->loginBut->isHidden());
  EXPECT_FALSE(mine->navigationItem()->leftBarButtonItem()) << "the tab's root has no back button";
}

TEST_F(MineTabTest, TheBannerIsAskedForOnceAndShownInRed) {
  // The gateway answers the banner request with 12, which shows as the row's banner text in red;
  // the tab's own request carries bannerType 10.
  peers.productGateway.answer("user/showfeedbackbanner", 12);
  show();
  ASSERT_TRUE(waitFor([&] { return driver.findByText("12") != nullptr; }));
  const auto banner = std::dynamic_pointer_cast<ui::Label>(driver.findByText("12"));
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->textColor(), ui::Color::redColor());
  EXPECT_EQ(peers.productGateway.calls("user/showfeedbackbanner")[0].body->dump(), R"({"bannerType":"10"})");

  // Signed in first, since a logged-out tap on the feedback row only asks for a login; the
  // feedback screen then sends its own request with bannerType 11.
  signIn("xiaoming");
  ASSERT_TRUE(driver.selectRow(mine->tableView, {0, MyInfoVC::kFeedbackRow})) << driver.lastError();
  driver.advance(0.5);
  ASSERT_TRUE(waitFor([&] { return bannerRequests() == 2; })) << "one from the tab, one from the feedback screen";
  ASSERT_TRUE(driver.goBack());
  driver.advance(0.5);
  EXPECT_TRUE(driver.findByText("12"));
  // waitForRest lets any request started by reappearing reach the gateway before the count is
  // checked.
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(bannerRequests(), 2u) << "the tab asks no more on reappearing";
  EXPECT_EQ(peers.productGateway.calls("user/showfeedbackbanner")[1].body->dump(), R"({"bannerType":"11"})");
}

TEST_F(MineTabTest, ARefusedBannerLeavesTheRowEmpty) {
  // The answer carries the banner text yet is refused, so once the reply is handled feedBackStr
  // stays unset and the text is nowhere on screen.
  peers.productGateway.answer("user/showfeedbackbanner", "吐槽有奖", "1");
  show();
  ASSERT_TRUE(waitFor([&] { return bannerRequests() == 1; }));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_FALSE(mine->feedBackStr);
  EXPECT_FALSE(driver.findByText("吐槽有奖"));
}

TEST_F(MineTabTest, FeedbackLoggedOutAsksForALoginAndOpensNothing) {
  show();
  ASSERT_TRUE(driver.selectRow(mine->tableView, {0, MyInfoVC::kFeedbackRow})) << driver.lastError();
  driver.advance(0.5);
  // The login overlay sits on the Mine screen's view, and nothing is pushed.
  EXPECT_EQ(LoginView::shareInstance().superview(), mine->view());
  EXPECT_EQ(stack->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace mirevo::testing
