#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Error.h"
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

class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  // Asked before every load, whatever starts it; false stops it.
  virtual bool shouldStartLoadWithRequest(WebView&, const URLRequest&, WebViewNavigationType) { return true; }
  virtual void webViewDidStartLoad(WebView&) {}
  virtual void webViewDidFinishLoad(WebView&) {}
  virtual void didFailLoadWithError(WebView&, const sys::Error&) {}
};

// A web page. The stand-in fetches no page: a load the delegate allows
// starts at once and finishes on the next turn of the run loop (tests may
// make it fail instead); the history then moves on. Pages navigate by
// themselves only when a test says so (`simulateNavigation`), and every
// navigation, of any kind, asks the delegate first with its absolute
// address. A new load while one runs cancels the running one (it fails
// with the cancelled error).
class WebView : public View {
 public:
  WebView();
  explicit WebView(const Rect& frame);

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
  };
  void navigate(const std::string& url, WebViewNavigationType type, int targetIndex);
  void finish(uint64_t generation);
  void cancelRunning();

  std::shared_ptr<ScrollView> scroll_;
  std::vector<std::string> history_;
  int index_ = -1;
  std::optional<Pending> loading_;
  uint64_t generation_ = 0;
  std::string html_;
};

}  // namespace mirevo::ui
