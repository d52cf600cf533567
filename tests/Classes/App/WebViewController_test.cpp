#include "Classes/App/WebViewController.h"
#include "Classes/Order/MyOrderListVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/Classes/App/ShellTestSupport.h"
#include "tests/gateway/WebCashierServer.h"
#include "tests/gateway/sample/FlowerService.h"
#include "tests/support/LogRecorder.h"

namespace mirevo::testing {
namespace {

class LoginOverlayStandIn : public WebViewDelegate {
 public:
  void fromReg() override { ++calls; }
  int calls = 0;
};

class WebPageTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The pages, the cashier and its result addresses are served by the
    // web cashier; any other path of it answers "not found", still a page.
    useSettings(cashier.settings());
    kCashier = cashier.baseUrl() + "/fenlo/web/pay?sign=abc";
    kSuccess = cashier.successUrl();
    kFailure = cashier.failureUrl();
    markTutorialSeen();
    launch();
  }
  void TearDown() override { cashier.stop(); }
  std::string site(const std::string& path) const { return cashier.baseUrl() + path; }
  // Until the page's load ends, however it ends.
  static bool loaded(const std::shared_ptr<WebViewController>& page) {
    return waitFor([&] { return !page->webView->isLoading(); });
  }
  std::shared_ptr<ui::NavigationController> stack(size_t tab) const {
    return std::static_pointer_cast<ui::NavigationController>(
        app->tabbarController->viewControllers()[tab]);
  }
  // Opens the page as its openers do, on the shown tab.
  std::shared_ptr<WebViewController> open(const std::string& url, bool cashier, bool jsTransfer,
                                          bool regWeb = false) {
    auto page = std::make_shared<WebViewController>();
    page->url = url;
    page->isCheckWeb = cashier;
    page->isJsTransfer = jsTransfer;
    page->isRegWeb = regWeb;
    page->hidesBottomBarWhenPushed = cashier || regWeb;
    page->setTitle(cashier ? "收银台" : "用户协议");
    stack(app->tabbarController->selectedIndex())->pushViewController(page, true);
    driver.advance(1);
    EXPECT_TRUE(loaded(page));
    return page;
  }
  void follow(const std::shared_ptr<WebViewController>& page, const std::string& url) {
    ASSERT_TRUE(driver.followLink(page->webView, url)) << driver.lastError();
    driver.advance(1);
    ASSERT_TRUE(loaded(page));
  }

  SampleWorld world;
  WebCashierServer cashier{world, &webCashierSign};
  std::string kCashier;
  std::string kSuccess;
  std::string kFailure;
};

TEST_F(WebPageTest, TheCashierLoadsItsAddressUnderItsTitle) {
  auto page = open(kCashier, true, true);
  EXPECT_EQ(page->webView->request()->url, kCashier);
  // The cashier refuses the made-up signature with a page of its own.
  EXPECT_EQ(page->webView->outline().title, "签名错误");
  EXPECT_TRUE(driver.findByText("收银台"));
  EXPECT_FALSE(driver.find<ui::TabBar>()) << "the cashier hides the tab bar";
}

TEST_F(WebPageTest, ResultPagesLeadBackAndAreStillLoaded) {
  struct Case {
    const char* name;
    std::string link;
    bool watching;
    size_t tabAfter;
    bool leftPage;
    bool served = true;
  };
  const std::string overHttps = "https://" + kSuccess.substr(std::string("http://").size());
  const Case cases[] = {
      {"success with a query", kSuccess + "?x=1", true, 0, true},
      {"success with more path", kSuccess + "/page", true, 0, true},
      // The cashier speaks plain HTTP: that page cannot load, and is not the result.
      {"success over HTTPS", overHttps + "?x=1", true, 0, false, false},
      {"success with the scheme in capitals", "HTTP://" + kSuccess.substr(std::string("http://").size()), true, 0,
       false},
      {"failure", kFailure + "?code=7", true, 1, true},
      {"another page", site("/other"), true, 0, false},
      {"success while not watching", kSuccess, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app->tabbarController->setSelectedIndex(0);
    stack(1)->popToRootViewControllerAnimated(false);
    auto page = open(kCashier, true, c.watching);
    follow(page, c.link);
    EXPECT_EQ(app->tabbarController->selectedIndex(), c.tabAfter);
    EXPECT_EQ(stack(0)->viewControllers().size(), c.leftPage ? 1u : 2u);
    // The result page itself is allowed to load.
    EXPECT_EQ(page->webView->request()->url, c.served ? c.link : kCashier);
    stack(0)->popToRootViewControllerAnimated(false);
  }
}

TEST_F(WebPageTest, TheCashiersBackButtonLeavesForTheOrdersTab) {
  auto page = open(kCashier, true, true);
  follow(page, site("/fenlo/web/step2"));
  ASSERT_TRUE(driver.goBack()) << driver.lastError();
  driver.advance(1);
  EXPECT_EQ(app->tabbarController->selectedIndex(), 1u);
  // Nobody is signed in, so the list lies under its login overlay.
  EXPECT_TRUE(std::dynamic_pointer_cast<MyOrderListVC>(stack(1)->topViewController()));
  EXPECT_EQ(stack(0)->viewControllers().size(), 1u);
  EXPECT_EQ(page->webView->request()->url, site("/fenlo/web/step2"))
      << "not back in its history";
}

TEST_F(WebPageTest, TheAgreementFromALoginFormTellsItsDelegateAndPops) {
  auto overlay = std::make_shared<LoginOverlayStandIn>();
  auto page = open(site("/agreement"), false, true, true);
  page->delegate = overlay;
  ASSERT_TRUE(driver.goBack());
  driver.advance(1);
  EXPECT_EQ(overlay->calls, 1);
  EXPECT_EQ(stack(0)->viewControllers().size(), 1u);
  EXPECT_EQ(app->tabbarController->selectedIndex(), 0u);
}

TEST_F(WebPageTest, ThePlainPageKeepsTheBaseBackButtonAndItsClick) {
  uploadEveryRecord();
  open(site("/agreement"), false, true);
  ASSERT_TRUE(driver.goBack());
  driver.advance(1);
  EXPECT_EQ(stack(0)->viewControllers().size(), 1u);
  ASSERT_TRUE(waitFor([&] { return !collected("3").empty(); }));
  EXPECT_EQ(collected("3").front().value("page_name", ""), "WebViewController");
}

TEST_F(WebPageTest, ToolbarItemsGoThroughTheHistoryAndFollowIt) {
  auto page = open(site("/a"), false, false);
  follow(page, site("/b"));
  ASSERT_TRUE(driver.tapText("后退")) << driver.lastError();
  driver.advance(1);
  ASSERT_TRUE(loaded(page));
  EXPECT_EQ(page->webView->request()->url, site("/a"));
  // The items show the history as it stood when tapped; loads do not update them.
  EXPECT_TRUE(page->backBtn->isEnabled());
  EXPECT_FALSE(page->forwardBtn->isEnabled());
  ASSERT_TRUE(driver.tapText("停止"));
  EXPECT_FALSE(page->backBtn->isEnabled());
  EXPECT_TRUE(page->forwardBtn->isEnabled());
  ASSERT_TRUE(driver.tapText("前进"));
  driver.advance(1);
  ASSERT_TRUE(loaded(page));
  EXPECT_EQ(page->webView->request()->url, site("/b"));
  ASSERT_TRUE(driver.tapText("刷新"));
  EXPECT_TRUE(page->backBtn->isEnabled());
  EXPECT_TRUE(page->stopBtn->isEnabled());
  EXPECT_TRUE(page->reloadBtn->isEnabled());
}

TEST_F(WebPageTest, APageWithoutAnAddressLoadsNothing) {
  auto page = open("", false, false);
  EXPECT_FALSE(page->webView->request());
  EXPECT_FALSE(page->webView->isLoading());
}

}  // namespace
}  // namespace mirevo::testing

namespace mirevo::testing {
namespace {

TEST(WebPageLog, LoadAddressesAreLoggedWithoutQueryOrCredentials) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://pay.mirevo.com/fenlo/web/pay?sign=abc&merchantOrderNum=3", "https://pay.mirevo.com/fenlo/web/pay"},
      {"http://payresult.mirevo.com/success?orderId=7#top", "http://payresult.mirevo.com/success"},
      {"https://user:secret@pay.mirevo.com:8443/a/b", "https://pay.mirevo.com:8443/a/b"},
      {"https://pay.mirevo.com?sign=abc", "https://pay.mirevo.com"},
      {"tel:400?x", "tel"},
  };
  for (const auto& [address, logged] : cases) EXPECT_EQ(WebViewController::loggedAddress(address), logged) << address;
}

TEST_F(WebPageTest, TheCashierLogsItsLoadsWithoutTheirQuery) {
  LogRecorder log;
  auto page = open(kCashier, true, true);
  bool logged = false;
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.find("sign=abc"), std::string::npos) << line;
    logged = logged || line.find(cashier.baseUrl() + "/fenlo/web/pay") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace mirevo::testing
