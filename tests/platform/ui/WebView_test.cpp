#include "platform/ui/WebView.h"

#include <gtest/gtest.h>

#include "platform/ui/ScrollView.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// Writes down every load it is asked about; refuses the addresses it is told to.
class Watcher : public WebViewDelegate {
 public:
  std::vector<std::string> asked;
  std::vector<std::string> events;
  std::string refusePrefix = "\x01";
  bool shouldStartLoadWithRequest(WebView&, const URLRequest& r, WebViewNavigationType type) override {
    asked.push_back(r.absoluteString() + " " + std::to_string(static_cast<int>(type)));
    return r.absoluteString().rfind(refusePrefix, 0) != 0;
  }
  void webViewDidStartLoad(WebView&) override { events.push_back("start"); }
  void webViewDidFinishLoad(WebView& w) override { events.push_back("finish " + w.request()->url); }
  void didFailLoadWithError(WebView&, const sys::Error& e) override { events.push_back("fail " + std::to_string(e.code)); }
};

class WebViewTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    web = std::make_shared<WebView>(Rect{0, 64, 320, 460});
    rootView()->addSubview(web);
    watcher = std::make_shared<Watcher>();
    web->delegate = watcher;
  }
  std::shared_ptr<WebView> web;
  std::shared_ptr<Watcher> watcher;
};

TEST_F(WebViewTest, TheDelegateSeesEveryNavigationWithItsAddressAndKind) {
  const int other = static_cast<int>(WebViewNavigationType::Other);
  const int link = static_cast<int>(WebViewNavigationType::LinkClicked);
  const int backForward = static_cast<int>(WebViewNavigationType::BackForward);
  const int reload = static_cast<int>(WebViewNavigationType::Reload);
  web->loadRequest(*URLRequest::withURL("https://pay.test/fenlo/web/pay?a=1"));
  driver.settle();
  ASSERT_TRUE(driver.followLink(web, "http://result.test/success?order=9"));
  EXPECT_TRUE(web->canGoBack());
  web->goBack();
  driver.settle();
  web->reload();
  driver.settle();
  EXPECT_EQ(watcher->asked, (std::vector<std::string>{
                                "https://pay.test/fenlo/web/pay?a=1 " + std::to_string(other),
                                "http://result.test/success?order=9 " + std::to_string(link),
                                "https://pay.test/fenlo/web/pay?a=1 " + std::to_string(backForward),
                                "https://pay.test/fenlo/web/pay?a=1 " + std::to_string(reload),
                            }));
  EXPECT_TRUE(web->canGoForward());
  EXPECT_EQ(watcher->events.back(), "finish https://pay.test/fenlo/web/pay?a=1");
}

TEST_F(WebViewTest, ARefusedLoadDoesNotStartAndAnInvalidAddressLoadsNothing) {
  watcher->refusePrefix = "tel:";
  ASSERT_TRUE(driver.followLink(web, "tel://4006"));
  EXPECT_FALSE(web->isLoading());
  EXPECT_TRUE(watcher->events.empty());
  EXPECT_FALSE(URLRequest::withURL("not an address"));
  EXPECT_EQ(watcher->asked.size(), 1u);
}

TEST_F(WebViewTest, StoppingOrReplacingARunningLoadFailsItAsCancelled) {
  web->loadRequest(*URLRequest::withURL("https://a.test/"));
  web->stopLoading();
  web->loadRequest(*URLRequest::withURL("https://b.test/"));
  web->loadRequest(*URLRequest::withURL("https://c.test/"));
  driver.settle();
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", "fail -999", "start", "fail -999", "start",
                                                       "finish https://c.test/"}));
  EXPECT_EQ(web->history(), (std::vector<std::string>{"https://c.test/"}));
  // The page's scroll view is its last subview.
  EXPECT_TRUE(std::dynamic_pointer_cast<ScrollView>(web->subviews().back()));
}

}  // namespace
}  // namespace mirevo::ui
