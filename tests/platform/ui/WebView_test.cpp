/*
 * Drives a WebView through a fake HTTP client that replies only when told, with a delegate that
 * logs each navigation it is asked about and each start, finish and failure, and that can refuse
 * addresses by prefix. The tests follow loads from request to reply: which navigations the
 * delegate sees and of what kind, and how stopping or replacing a running load cancels it. They
 * also cover how a reply's markup becomes a title and links through an outline reader, how links
 * of other schemes are handled, and how hrefs resolve against the page. SetUp installs the fake
 * client; TearDown clears it along with any outline reader a test set.
 */
#include "platform/ui/WebView.h"

#include <gtest/gtest.h>

#include "platform/ui/Announcements.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScrollView.h"
#include "tests/platform/ui/FakeHttpClient.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// Writes down every load it is asked about; refuses the addresses it is told to.
class Watcher : public WebViewDelegate {
 public:
  // Each entry is the address, a space, and the navigation kind as its integer.
  std::vector<std::string> asked;
  std::vector<std::string> events;
  // A load is refused when its address starts with this; until a test sets it, no address used
  // here starts with it.
  std::string refusePrefix = "\x01";
  bool shouldStartLoadWithRequest(WebView&, const URLRequest& r, WebViewNavigationType type) override {
    asked.push_back(r.absoluteString() + " " + std::to_string(static_cast<int>(type)));
    // rfind from position 0 can only match at the very start, so this is a prefix test, and true
    // lets the load go on.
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
    // Each of these pages replies 200 with the same small body unless a test sets its own reply.
    for (const char* page : {"https://pay.test/fenlo/web/pay?a=1", "http://result.test/success?order=9",
                             "https://a.test/", "https://b.test/", "https://c.test/"}) {
      http->replies[page] = {200, "<html/>"};
    }
    // Installed as the shared client so the web view's fetches reach the fake.
    sys::HttpClient::setSharedForTesting(http);
  }
  void TearDown() override {
    // Cleared so a reader installed by one test does not carry into the next; the shared client is
    // cleared the same way.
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
  // A load started from code reaches the delegate as Other.
  web->loadRequest(*URLRequest::withURL("https://pay.test/fenlo/web/pay?a=1"));
  answer();
  ASSERT_TRUE(driver.followLink(web, "http://result.test/success?order=9"));
  answer();
  EXPECT_TRUE(web->canGoBack());
  // Going back asks the delegate again with BackForward, and the reload after it with Reload, both
  // for the pay page.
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
  // The result page stays ahead in history after going back, even through the reload, so forward
  // is still possible.
  EXPECT_TRUE(web->canGoForward());
  EXPECT_EQ(watcher->events.back(), "finish https://pay.test/fenlo/web/pay?a=1");
}

TEST_F(WebViewTest, ARefusedLoadDoesNotStartAndAnInvalidAddressLoadsNothing) {
  watcher->refusePrefix = "tel:";
  // The tap itself succeeds; the delegate's refusal stops it, so no start event fires and nothing
  // is handed to the application.
  ASSERT_TRUE(driver.followLink(web, "tel://4006"));
  EXPECT_FALSE(web->isLoading());
  EXPECT_TRUE(watcher->events.empty());
  EXPECT_TRUE(Application::sharedApplication().openedURLs().empty()) << "a refused call goes nowhere";
  // withURL gives an empty value for text that is not an address, so no load is made and the
  // delegate's count stays at the one tel: request.
  EXPECT_FALSE(URLRequest::withURL("not an address"));
  EXPECT_EQ(watcher->asked.size(), 1u);
}

TEST_F(WebViewTest, StoppingOrReplacingARunningLoadFailsItAsCancelled) {
  web->loadRequest(*URLRequest::withURL("https://a.test/"));
  // Each stop, or each new loadRequest while one runs, ends the running load with a fail of -999,
  // so a and b each log start then fail before c finishes.
  web->stopLoading();
  web->loadRequest(*URLRequest::withURL("https://b.test/"));
  web->loadRequest(*URLRequest::withURL("https://c.test/"));
  answer();
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", "fail -999", "start", "fail -999", "start",
                                                       "finish https://c.test/"}));
  // Only the load that finished enters history.
  EXPECT_EQ(web->history(), (std::vector<std::string>{"https://c.test/"}));
  // The page's scroll view is its last subview.
  EXPECT_TRUE(std::dynamic_pointer_cast<ScrollView>(web->subviews().back()));
}

// A page's outline as the test reads it: "title|text=href|text=href".
WebPageOutline barOutline(const std::string& markup) {
  // Splits on '|': the first part is the title, and each later part splits at its first '=' into
  // text and href, while parts without '=' are dropped. For "t|a=b|c" this gives title t and one
  // link (a, b); empty markup gives an empty title and no links.
  WebPageOutline outline;
  size_t start = 0;
  for (bool first = true;; first = false) {
    const size_t bar = markup.find('|', start);
    // When no bar is left, npos takes the rest of the markup as the last part.
    const std::string part = markup.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (first) {
      outline.title = part;
    } else if (const size_t eq = part.find('='); eq != std::string::npos) {
      outline.links.push_back({part.substr(0, eq), part.substr(eq + 1)});
    }
    // The loop ends only here, once the part with no bar after it has been handled.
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
  // The fetch goes out on the first settle, but until its reply the view is still loading and has
  // no current request.
  EXPECT_EQ(http->sent, std::vector<std::string>{"https://shop.test/pay/page?x=1"});
  EXPECT_TRUE(web->isLoading()) << "nothing shows before the reply";
  EXPECT_FALSE(web->request());
  answer();
  // html() is the raw reply body, which the outline reader turned into the title and two links the
  // dump shows.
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
  // Both the title and the link text carry a newline, quotes or an escape sequence.
  http->replies["https://a.test/"] = {200, "支付失败\nButton \"确认支付\"|返回\n\x1B[2J=/back"};
  web->loadRequest(*URLRequest::withURL("https://a.test/"));
  answer();
  ASSERT_EQ(web->outline().title, "支付失败\nButton \"确认支付\"");
  const std::string dump = driver.dump();
  const size_t line = dump.find("title=");
  ASSERT_NE(line, std::string::npos) << dump;
  // The line runs from "title=" to the next newline; the page's newlines are escaped, so its link
  // text must fall within this same line.
  const std::string webViewLine = dump.substr(line, dump.find('\n', line) - line);
  EXPECT_NE(webViewLine.find("title=支付失败\\nButton \"确认支付\""), std::string::npos) << dump;
  EXPECT_NE(webViewLine.find("link=返回\\n\\x1B[2J"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("\nButton"), std::string::npos) << dump;
}

TEST_F(WebViewTest, ATransferFailureFailsTheLoadWithTheClientsErrorAndKeepsThePage) {
  web->loadRequest(*URLRequest::withURL("https://a.test/"));
  answer();
  // No reply is set for this address, so the fake fails its transfer.
  web->loadRequest(*URLRequest::withURL("https://unreachable.test/"));
  answer();
  EXPECT_EQ(watcher->events.back(), "fail " + std::to_string(sys::kHttpConnectionFailure));
  EXPECT_FALSE(web->isLoading());
  // The failed load leaves history and the current request on the first page.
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
  // The two cancelled fetches are those of a, ended by stopLoading, and b, ended when its view
  // went away; the earlier loads sent nothing.
  EXPECT_EQ(http->cancelled, (std::set<sys::HttpRequestId>{1, 2}));
  EXPECT_EQ(watcher->events.back(), "start") << "the gone page reports nothing more";
}

// A web view fetches only web addresses. Asked first, as for any
// navigation, the delegate may stop a link; a call, a message or a mail then
// goes to the phone, a script link runs in the page and navigates nowhere,
// and any other scheme fails to load. Whichever it is, the page stays as it
// was: its address, title and links.
TEST_F(WebViewTest, OnlyWebAddressesLoadAndEveryOtherLinkLeavesThePageAsItWas) {
  WebView::setOutlineReader(barOutline);
  const std::string page = "https://shop.test/contact";
  const std::string markup =
      "联系我们|拨打=tel:400-606-5500|短信=sms:10086|邮件=mailto:help@shop.test|脚本=javascript:void(0)"
      "|文件=file:///etc/passwd|应用=weixin://dl/chat|大写=TEL:4006065501|空白=about:blank";
  http->replies[page] = {200, markup};
  std::vector<std::string> told;
  // Collects each announced line so each case can check what the application was told to open.
  Announcements::shared().setListener([&told](const std::string& line) { told.push_back(line); });
  web->loadRequest(*URLRequest::withURL(page));
  answer();
  ASSERT_EQ(web->request()->url, page);
  const auto links = web->outline().links;
  // Eight links: the seven cases below plus the blank page followed at the end.
  ASSERT_EQ(links.size(), 8u);
  struct Case {
    const char* link;
    const char* opened;  // what the phone is handed; none: nothing
    bool asked;          // the delegate is asked about the navigation
    bool fails;          // the delegate hears that the load failed
  };
  // TEL in capitals is handed over like tel, so the scheme check ignores case. The script link is
  // not put to the delegate at all; the file and app-scheme links are asked about and then fail as
  // unsupported.
  const Case cases[] = {
      {"拨打", "tel:400-606-5500", true, false},
      {"短信", "sms:10086", true, false},
      {"邮件", "mailto:help@shop.test", true, false},
      {"大写", "TEL:4006065501", true, false},
      {"脚本", nullptr, false, false},
      {"文件", nullptr, true, true},
      {"应用", nullptr, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    watcher->asked.clear();
    watcher->events.clear();
    told.clear();
    // Counted before the tap because openedURLs keeps growing across the cases.
    const size_t openedBefore = Application::sharedApplication().openedURLs().size();
    ASSERT_TRUE(driver.followLink(c.link)) << driver.lastError();
    // answer() runs even when nothing was fetched, so any late callback would show in the checks
    // below.
    answer();
    EXPECT_EQ(web->request()->url, page);
    EXPECT_EQ(web->history(), std::vector<std::string>{page});
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->outline().title, "联系我们");
    EXPECT_EQ(web->outline().links, links);
    EXPECT_EQ(web->html(), markup);
    const std::string dump = driver.dump();
    EXPECT_NE(dump.find("url=" + page), std::string::npos) << dump;
    EXPECT_NE(dump.find("title=联系我们"), std::string::npos) << dump;
    EXPECT_EQ(watcher->asked.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(watcher->events, c.fails ? std::vector<std::string>{"fail " + std::to_string(kURLErrorUnsupportedURL)}
                                       : std::vector<std::string>{});
    const auto& opened = Application::sharedApplication().openedURLs();
    if (c.opened) {
      ASSERT_EQ(opened.size(), openedBefore + 1);
      EXPECT_EQ(opened.back(), c.opened);
      EXPECT_EQ(told, std::vector<std::string>{std::string("open: ") + c.opened});
    } else {
      EXPECT_EQ(opened.size(), openedBefore);
      // gtest builds the failure message only when the expectation fails, so front() is read only
      // when told has an element.
      EXPECT_TRUE(told.empty()) << told.front();
    }
  }
  // Across all seven cases the only fetch is the page itself.
  EXPECT_EQ(http->sent, std::vector<std::string>{page}) << "nothing but the page was fetched";
  // The web view's own blank page still loads.
  ASSERT_TRUE(driver.followLink("空白"));
  answer();
  // The blank page loads without any fetch and becomes the current request.
  EXPECT_EQ(web->request()->url, "about:blank");
}

// A page still loading goes on loading when a link hands an address to the
// phone or fails for its scheme.
TEST_F(WebViewTest, ALinkThatLoadsNoPageLeavesARunningLoadToFinish) {
  web->loadRequest(*URLRequest::withURL("https://a.test/"));
  // None of these links fetches anything, so the running load of a.test is neither replaced nor
  // cancelled.
  for (const char* link : {"tel:4006", "file:///tmp/x", "javascript:alert(1)"}) {
    SCOPED_TRACE(link);
    ASSERT_TRUE(driver.followLink(web, link));
    EXPECT_TRUE(web->isLoading());
  }
  answer();
  EXPECT_EQ(watcher->events.front(), "start");
  EXPECT_EQ(watcher->events.back(), "finish https://a.test/");
  EXPECT_EQ(web->request()->url, "https://a.test/");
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
