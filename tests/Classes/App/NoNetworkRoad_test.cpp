// A device without a network: from `network off` at the prompt until
// `network wifi`, no request of any road reaches a peer, and each screen
// shows its own failure, as on a phone whose connection is gone. Walked on
// the stand-in against the sample world's loopback peers.
#include <gtest/gtest.h>

#include <string>

#include "Classes/App/WebViewController.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/LoginView/TwoTypeLoginView.h"
#include "Classes/Login/UserManager.h"
#include "Classes/Order/MyOrderListVC.h"
#include "platform/ui/Application.h"
#include "platform/ui/WebView.h"
#include "tests/Classes/Order/OrderTestSupport.h"

namespace mirevo::testing {
namespace {

class NoNetworkRoad : public OrderScreenTest {
 protected:
  // Everything any peer has received so far.
  size_t heardByPeers() const {
    return peers.productGateway.calls().size() + peers.mainGateway.calls().size() + peers.login.messages().size() +
           peers.collector.uploadCount() + peers.push.calls().size() + peers.geocoder.requests().size() +
           peers.pictures.requestCount() + peers.cashier.requests().size();
  }
  std::shared_ptr<MyOrderListVC> orderList() const {
    auto stack = std::static_pointer_cast<ui::NavigationController>(app->tabbarController->viewControllers()[1]);
    return std::dynamic_pointer_cast<MyOrderListVC>(stack->viewControllers().front());
  }
  void type(int tag, const std::string& text) {
    ASSERT_TRUE(driver.type(driver.findByTag(tag), text)) << driver.lastError() << "\n" << driver.dump();
  }
  void tap(const std::string& text) { ASSERT_TRUE(driver.tapText(text)) << driver.lastError() << "\n" << driver.dump(); }
};

TEST_F(NoNetworkRoad, WhileTheNetworkIsOffNoPeerHearsAnythingAndEachScreenSaysSo) {
  signInAsSample();
  driver.advance(1);
  ASSERT_EQ(run("network off"), "ok");
  ASSERT_TRUE(driver.waitForRest());
  const size_t heardBefore = heardByPeers();

  // The product gateway: the orders tab cannot load its list.
  ASSERT_EQ(run("tab 1"), "ok");
  ASSERT_TRUE(waitFor([] { return message() == "获取订单列表数据失败"; })) << message();
  EXPECT_TRUE(orderList()->dataArray().empty());
  driver.advance(3);

  // The login server: a maker-account sign-in ends in the library's own
  // transport failure.
  ASSERT_EQ(run("tab 0"), "ok");
  driver.advance(1);
  LoginView::shareInstance().addSelfToVC(homeStack()->topViewController(), [] {}, [] {}, [] {});
  driver.advance(0.5);
  tap("Korvo登录");
  driver.advance(0.5);
  type(kMakerNameFieldTag, sample::kMakerAccount);
  type(kMakerPasswordFieldTag, sample::kMakerPassword);
  tap("确认");
  EXPECT_TRUE(waitFor([] { return message() == "网络在开小差，检查后再试吧!"; })) << message();
  EXPECT_FALSE(UserManager::sharedUserManager().isLogged);
  LoginView::shareInstance().goOut();
  driver.advance(3);

  // The push service and the gateway's token store: a token the platform
  // hands over is not registered.
  ui::Application::sharedApplication().simulateDeviceToken(std::string(32, '\x07'));
  ASSERT_TRUE(driver.waitForRest());

  // The statistics collector: records are kept, nothing is uploaded.
  uploadEveryRecord();
  ASSERT_EQ(run("tab 2"), "ok");
  ASSERT_EQ(run("tab 0"), "ok");
  ASSERT_TRUE(driver.waitForRest());

  // A web page: the cashier's page does not load.
  auto page = std::make_shared<WebViewController>();
  page->url = peers.cashier.baseUrl() + "/success";
  push(page);
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_FALSE(page->webView->isLoading());
  EXPECT_EQ(page->webView->outline().title, "");

  EXPECT_EQ(heardByPeers(), heardBefore) << "nothing reached a peer";

  // Back on Wi-Fi the same roads reach their peers again.
  homeStack()->popToRootViewControllerAnimated(false);
  ASSERT_EQ(run("network wifi"), "ok");
  ASSERT_TRUE(driver.waitForRest());
  ASSERT_EQ(run("tab 1"), "ok");
  ASSERT_TRUE(answered("order/listn"));
  driver.advance(1);
  EXPECT_FALSE(orderList()->dataArray().empty());
}

}  // namespace
}  // namespace mirevo::testing
