/*
 * Opens the About screen pushed above a base root controller in a 320 by 568 window and drives it
 * through the UI driver against the sample peers. The tests check its texts, including the version
 * line built from the main bundle, and its three actions. Rating opens a store review address
 * built from settings, and feedback pushes the feedback screen. The agreement fetches its address
 * from the gateway and pushes a web page only when the reply carries a usable web address.
 */
#include "Classes/Login/MineAboutViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/App/BaseViewController.h"
#include "Classes/App/WebViewController.h"
#include "Classes/Login/MineContactViewController.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/gateway/sample/LoginService.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/support/RestWaits.h"

namespace mirevo::testing {
namespace {

// The About screen as the Mine tab opens it: titled, without the tab bar.
class AboutScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stack holds the root and this screen, two controllers, which the agreement test counts
    // against.
    ui::Screen::main().setForTesting({320, 568}, 2);
    peers.useAll();
    stack = ui::NavigationController::withRootViewController(std::make_shared<BaseViewController>());
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    about = std::make_shared<MineAboutViewController>();
    about->setTitle("关于我们");
    about->hidesBottomBarWhenPushed = true;
    stack->pushViewController(about, false);
    driver.settle();
  }
  bool tapButton(const std::string& name) { return driver.tap(driver.findByAccessibility(name)); }

  SamplePeers peers;
  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<MineAboutViewController> about;
  ui::Driver driver;
};

TEST_F(AboutScreenTest, ShowsTheApplicationAndItsThreeActions) {
  const auto& bundle = sys::Bundle::mainBundle();
  for (const std::string& text : {std::string("关于我们"), std::string("Mirevo"), std::string("Mirevo 为你而来"),
                                 "version" + bundle.shortVersion() + " build" + bundle.version(),
                                 std::string("评个价"), std::string("吐个槽"), std::string("Mirevo用户协议")}) {
    EXPECT_TRUE(driver.findByText(text)) << text;
  }
}

TEST_F(AboutScreenTest, RatingOpensTheStoresReviewPageOfTheSetApplication) {
  sys::Settings::overrideForTesting("APP_STORE_HOST", "store.mirevo.test");
  sys::Settings::overrideForTesting("APP_STORE_APP_ID", "4242");
  // The button is found by its accessibility name. The review address is handed to the application
  // to open rather than pushed, so this screen stays on top.
  ASSERT_TRUE(tapButton("评个价")) << driver.lastError();
  const auto& opened = ui::Application::sharedApplication().openedURLs();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0],
            "itms-apps://store.mirevo.test/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=4242");
  EXPECT_EQ(stack->topViewController(), about);
}

TEST_F(AboutScreenTest, FeedbackOpensTheFeedbackScreenWithItsInvitation) {
  ASSERT_TRUE(tapButton("吐个槽")) << driver.lastError();
  // The push gets half a second to finish before the top controller is read.
  driver.advance(0.5);
  const auto contact = std::dynamic_pointer_cast<MineContactViewController>(stack->topViewController());
  ASSERT_TRUE(contact);
  EXPECT_EQ(contact->title(), "意见反馈");
  EXPECT_EQ(contact->textViewTextStr, "请输入您的反馈意见") << "the screen's own invitation replaces the opener's";
  EXPECT_TRUE(contact->hidesBottomBarWhenPushed);
}

TEST_F(AboutScreenTest, TheAgreementOpensOnlyForAWebAddress) {
  ASSERT_TRUE(driver.tapText("Mirevo用户协议")) << driver.lastError();
  // The address arrives asynchronously, so the test waits for a third controller instead of
  // checking at once.
  ASSERT_TRUE(waitFor([&] { return stack->viewControllers().size() == 3; }));
  const auto page = std::dynamic_pointer_cast<WebViewController>(stack->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->url, peers.pictures.url(sample::kAgreementPath)) << "on the loopback page host";
  EXPECT_EQ(page->title(), "用户协议");
  EXPECT_TRUE(page->isJsTransfer);
  EXPECT_FALSE(page->isRegWeb);
  EXPECT_TRUE(page->hidesBottomBarWhenPushed);
  stack->popViewControllerAnimated(false);

  // The replies are a refusal by code despite a web address, a script address, no address, and a
  // body that is not JSON. Each must show the network message and push nothing.
  const Reply failures[] = {
      ProductGatewayServer::envelope("1", "", "https://m.mirevo.com/user/agreement.html"),
      ProductGatewayServer::envelope("0", "", "javascript:alert(1)"),
      ProductGatewayServer::envelope("0", "", nullptr),
      Reply::text("<html>"),
  };
  for (const auto& reply : failures) {
    SCOPED_TRACE(reply.body);
    // Three seconds lets the previous message fade, so the wait matches the one this reply brings.
    driver.advance(3);
    peers.productGateway.answerRaw("gw/getRegister", reply);
    ASSERT_TRUE(driver.tapText("Mirevo用户协议")) << driver.lastError();
    EXPECT_TRUE(waitFor([&] { return driver.findByText("网络故障") != nullptr; }));
    EXPECT_EQ(stack->viewControllers().size(), 2u);
  }
}

}  // namespace
}  // namespace mirevo::testing
