#include "platform/ui/WebView.h"

#include <gtest/gtest.h>

#include "platform/ui/ScrollView.h"
#include "tests/platform/ui/FakeHttpClient.h"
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
    http = std::make_shared<testing::FakeHttpClient>();
    for (const char* page : {"https://pay.test/fenlo/web/pay?a=1", "http://result.test/success?order=9",
                             "https://a.test/", "https://b.test/", "https://c.test/"}) {
      http->replies[page] = {200, "<html/>"};
    }
    sys::HttpClient::setSharedForTesting(http);
  }
  void TearDown() override {
    WebView::setOutlineReader(nullptr);
    sys::HttpClient::setSharedForTesting(nullptr);
    UiTest::TearDown();
  }
  // The fetches answer and the main loop settles.
  void answer() {
    http->answerAll();
    driver.settle();
  }
  std::shared_ptr<WebView> web;
  std::shared_ptr<Watcher> watcher;
  std::shared_ptr<testing::FakeHttpClient> http;
};

TEST_F(WebViewTest, TheDelegateSeesEveryNavigationWithItsAddressAndKind) {
  const int other = static_cast<int>(WebViewNavigationType::Other);
  const int link = static_cast<int>(WebViewNavigationType::LinkClicked);
  const int backForward = static_cast<int>(WebViewNavigationType::BackForward);
  const int reload = static_cast<int>(WebViewNavigationType::Reload);
  web->loadRequest(*URLRequest::withURL("https://pay.test/fenlo/web/pay?a=1"));
  answer();
  ASSERT_TRUE(driver.followLink(web, "http://result.test/success?order=9"));
  answer();
  EXPECT_TRUE(web->canGoBack());
  web->goBack();
  answer();
  web->reload();
  answer();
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
  answer();
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", "fail -999", "start", "fail -999", "start",
                                                       "finish https://c.test/"}));
  EXPECT_EQ(web->history(), (std::vector<std::string>{"https://c.test/"}));
  // The page's scroll view is its last subview.
  EXPECT_TRUE(std::dynamic_pointer_cast<ScrollView>(web->subviews().back()));
}

// A page's outline as the test reads it: "title|text=href|text=href".
WebPageOutline barOutline(const std::string& markup) {
  WebPageOutline outline;
  size_t start = 0;
  for (bool first = true;; first = false) {
    const size_t bar = markup.find('|', start);
    const std::string part = markup.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (first) {
      outline.title = part;
    } else if (const size_t eq = part.find('='); eq != std::string::npos) {
      outline.links.push_back({part.substr(0, eq), part.substr(eq + 1)});
    }
    if (bar == std::string::npos) return outline;
    start = bar + 1;
  }
}

TEST_F(WebViewTest, AFetchedPageShowsItsReplyAndItsLinksLeadOnFromIt) {
  WebView::setOutlineReader(barOutline);
  http->replies["https://shop.test/pay/page?x=1"] = {200, "收银台|确认支付=/pay/confirm?t=7|取消支付=http://back.test/f"};
  http->replies["https://shop.test/pay/confirm?t=7"] = {404, "没有订单|返回=done"};
  web->loadRequest(*URLRequest::withURL("https://shop.test/pay/page?x=1"));
  driver.settle();
  EXPECT_EQ(http->sent, std::vector<std::string>{"https://shop.test/pay/page?x=1"});
  EXPECT_TRUE(web->isLoading()) << "nothing shows before the reply";
  EXPECT_FALSE(web->request());
  answer();
  EXPECT_EQ(web->html(), "收银台|确认支付=/pay/confirm?t=7|取消支付=http://back.test/f");
  const std::string dump = driver.dump();
  for (const char* shown : {"title=收银台", "link=确认支付", "link=取消支付"}) {
    EXPECT_NE(dump.find(shown), std::string::npos) << shown << "\n" << dump;
  }
  ASSERT_TRUE(driver.followLink("确认支付")) << driver.lastError();
  EXPECT_EQ(watcher->asked.back(), "https://shop.test/pay/confirm?t=7 " +
                                       std::to_string(static_cast<int>(WebViewNavigationType::LinkClicked)));
  answer();
  // A reply of any status is the page the server sends.
  EXPECT_EQ(web->request()->url, "https://shop.test/pay/confirm?t=7");
  EXPECT_EQ(web->outline().title, "没有订单");
  EXPECT_FALSE(driver.followLink("确认支付"));
  EXPECT_NE(driver.lastError().find("确认支付"), std::string::npos);
  EXPECT_EQ(watcher->events.back(), "finish https://shop.test/pay/confirm?t=7");
}

// A page's title and link texts are the server's: in the dump they stay on
// the web view's own line, escaped, and cannot pose as views of their own.
TEST_F(WebViewTest, APagesTextsStayOnItsOwnLineOfTheDump) {
  WebView::setOutlineReader(barOutline);
  http->replies["https://a.test/"] = {200, "支付失败\nButton \"确认支付\"|返回\n\x1B[2J=/back"};
  web->loadRequest(*URLRequest::withURL("https://a.test/"));
  answer();
  ASSERT_EQ(web->outline().title, "支付失败\nButton \"确认支付\"");
  const std::string dump = driver.dump();
  const size_t line = dump.find("title=");
  ASSERT_NE(line, std::string::npos) << dump;
  const std::string webViewLine = dump.substr(line, dump.find('\n', line) - line);
  EXPECT_NE(webViewLine.find("title=支付失败\\nButton \"确认支付\""), std::string::npos) << dump;
  EXPECT_NE(webViewLine.find("link=返回\\n\\x1B[2J"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("\nButton"), std::string::npos) << dump;
}

TEST_F(WebViewTest, ATransferFailureFailsTheLoadWithTheClientsErrorAndKeepsThePage) {
  web->loadRequest(*URLRequest::withURL("https://a.test/"));
  answer();
  web->loadRequest(*URLRequest::withURL("https://unreachable.test/"));
  answer();
  EXPECT_EQ(watcher->events.back(), "fail " + std::to_string(sys::kHttpConnectionFailure));
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(web->history(), std::vector<std::string>{"https://a.test/"});
  EXPECT_EQ(web->request()->url, "https://a.test/");
}

TEST_F(WebViewTest, ARefusedLoadFetchesNothingAndAStoppedOrGoneOneIsCancelled) {
  watcher->refusePrefix = "https://refused.test";
  web->loadRequest(*URLRequest::withURL("https://refused.test/"));
  // An HTML string and a non-web address are never fetched.
  web->loadHTMLString("<p/>", "");
  web->loadRequest(*URLRequest::withURL("about:blank"));
  driver.settle();
  EXPECT_TRUE(http->sent.empty());
  web->loadRequest(*URLRequest::withURL("https://a.test/"));
  web->stopLoading();
  web->loadRequest(*URLRequest::withURL("https://b.test/"));
  web->removeFromSuperview();
  web.reset();
  answer();
  EXPECT_EQ(http->cancelled, (std::set<sys::HttpRequestId>{1, 2}));
  EXPECT_EQ(watcher->events.back(), "start") << "the gone page reports nothing more";
}

TEST_F(WebViewTest, LinksResolveAgainstThePageAddress) {
  struct Case {
    const char* base;
    const char* href;
    const char* resolved;
  };
  const Case cases[] = {
      {"https://p.test/a/b?q=1", "http://o.test/x", "http://o.test/x"},
      {"https://p.test/a/b?q=1", "/c?t=2", "https://p.test/c?t=2"},
      {"https://p.test/a/b?q=1", "c", "https://p.test/a/c"},
      {"https://p.test/a/b?q=1", "?t=3", "https://p.test/a/b?t=3"},
      {"https://p.test", "c", "https://p.test/c"},
      {"https://p.test/a/", "//o.test/d", "https://o.test/d"},
      {"https://user@p.test:8443/a/b", "/c", "https://user@p.test:8443/c"},
  };
  for (const auto& c : cases) EXPECT_EQ(WebView::resolveLink(c.base, c.href), c.resolved) << c.base << " + " << c.href;
}

}  // namespace
}  // namespace mirevo::ui
