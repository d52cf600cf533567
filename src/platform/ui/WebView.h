#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Error.h"
#include "platform/sys/HttpClient.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

class ScrollView;
class WebView;

// A request for an address; an address needs a scheme ("https:", "tel:").
struct URLRequest {
  std::string url;
  static std::optional<URLRequest> withURL(const std::string& text);
  const std::string& absoluteString() const { return url; }
};

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

inline constexpr const char* kURLErrorDomain = "NSURLErrorDomain";
inline constexpr int kURLErrorCancelled = -999;
inline constexpr int kURLErrorUnsupportedURL = -1002;

class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  // Asked before every load, whatever starts it; false stops it.
  virtual bool shouldStartLoadWithRequest(WebView&, const URLRequest&, WebViewNavigationType) { return true; }
  virtual void webViewDidStartLoad(WebView&) {}
  virtual void webViewDidFinishLoad(WebView&) {}
  virtual void didFailLoadWithError(WebView&, const sys::Error&) {}
};

// A link of a page: what it shows and where it leads, as written.
struct WebLink {
  std::string text;
  std::string href;
  friend bool operator==(const WebLink&, const WebLink&) = default;
};

// What a page's markup shows of itself to the stand-in: its title and links.
struct WebPageOutline {
  std::string title;
  std::vector<WebLink> links;
};

// A web page. A load the delegate allows starts at once; an http(s) address
// is fetched through the HTTP client (the transfer runs off the main
// thread, the outcome arrives on the main loop): any reply finishes the
// load with its body as the page, a transfer failure fails it with the
// client's error. An HTML string and "about:" finish on the next turn of
// the run loop. The history moves on when a load finishes. The stand-in
// draws no page: the outline reader the application installs reads a
// finished page's title and links, which the dump shows and a link click
// follows (`followLink`). Every navigation, of any kind, asks the delegate
// first with its absolute address. A new load while one runs cancels the
// running one (it fails with the cancelled error).
// As a phone's web view, it loads no other address: once the delegate has
// allowed it, "tel:", "sms:" and "mailto:" go to the phone
// (`Application::openURL`) and any other scheme ("file:" among them) fails
// with the unsupported-address error, while the page shown and a load
// running stay as they were. A "javascript:" link runs in the page, which
// runs no script here: it navigates nowhere and asks no delegate.
class WebView : public View {
 public:
  using OutlineReader = std::function<WebPageOutline(const std::string& markup)>;

  WebView();
  explicit WebView(const Rect& frame);
  ~WebView() override;

  // Reads the title and links of every page shown from then on; none
  // installed, pages show neither.
  static void setOutlineReader(OutlineReader reader);

  std::weak_ptr<WebViewDelegate> delegate;
  bool scalesPageToFit = false;
  const std::shared_ptr<ScrollView>& scrollView() const { return scroll_; }

  void loadRequest(const URLRequest& request);
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  // The page that shows (after a finished load); none before.
  std::optional<URLRequest> request() const;
  bool isLoading() const { return loading_.has_value(); }
  bool canGoBack() const { return index_ > 0; }
  bool canGoForward() const { return index_ + 1 < static_cast<int>(history_.size()); }
  void goBack();
  void goForward();
  void reload();
  void stopLoading();
  const std::vector<std::string>& history() const { return history_; }
  const std::string& html() const { return html_; }
  const WebPageOutline& outline() const { return outline_; }
  // Follows the shown page's first link that shows `text` as a click does,
  // its address taken against the page's own; false when there is none.
  bool followLink(const std::string& text);
  // `href` as an absolute address against the page at `base`.
  static std::string resolveLink(const std::string& base, const std::string& href);

  // --- what the page does by itself (tests)
  void simulateNavigation(const std::string& url, WebViewNavigationType type = WebViewNavigationType::LinkClicked);
  void simulateLoadFailure(const sys::Error& error);

  void layoutSubviews() override;
  void describeState(std::vector<std::string>& out) const override;

 private:
  struct Pending {
    std::string url;
    int targetIndex;  // history index once finished; -1 appends
    uint64_t generation;
    std::optional<sys::HttpRequestId> fetch;
  };
  bool delegateAllows(const std::string& url, WebViewNavigationType type);
  // A new address: loaded, handed to the phone or refused by its scheme.
  void open(const std::string& url, WebViewNavigationType type);
  void navigate(const std::string& url, WebViewNavigationType type, int targetIndex, bool fetch = true);
  void startFetch(uint64_t generation);
  void fetched(uint64_t generation, const sys::HttpResult& result);
  void finish(uint64_t generation);
  void fail(const sys::Error& error);
  void cancelRunning();

  std::shared_ptr<ScrollView> scroll_;
  std::vector<std::string> history_;
  int index_ = -1;
  std::optional<Pending> loading_;
  uint64_t generation_ = 0;
  std::string html_;
  WebPageOutline outline_;
};

}  // namespace mirevo::ui
