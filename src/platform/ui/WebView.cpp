#include "platform/ui/WebView.h"

#include <cctype>

#include "platform/sys/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UrlSyntax.h"

namespace mirevo::ui {

std::optional<URLRequest> URLRequest::withURL(const std::string& text) {
  // A request's scheme also begins with a letter.
  if (!hasUrlScheme(text) || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
  if (hasUrlWhitespace(text)) return std::nullopt;
  return URLRequest{text};
}

WebView::WebView() : WebView(Rect{}) {}

WebView::WebView(const Rect& frame) : View(frame) {
  setBackgroundColor(Color::whiteColor());
  scroll_ = std::make_shared<ScrollView>(bounds());
  scroll_->autoresizingMask = kFlexibleWidth | kFlexibleHeight;
  addSubview(scroll_);
}

void WebView::layoutSubviews() { scroll_->setFrame(bounds()); }

std::optional<URLRequest> WebView::request() const {
  if (index_ < 0) return std::nullopt;
  return URLRequest{history_[static_cast<size_t>(index_)]};
}

void WebView::loadRequest(const URLRequest& request) {
  if (!URLRequest::withURL(request.url)) return;  // not an address: nothing loads
  navigate(request.url, WebViewNavigationType::Other, -1);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  html_ = html;
  navigate(baseURL.empty() ? "about:blank" : baseURL, WebViewNavigationType::Other, -1);
}

void WebView::goBack() {
  if (canGoBack()) navigate(history_[static_cast<size_t>(index_ - 1)], WebViewNavigationType::BackForward, index_ - 1);
}

void WebView::goForward() {
  if (canGoForward()) navigate(history_[static_cast<size_t>(index_ + 1)], WebViewNavigationType::BackForward, index_ + 1);
}

void WebView::reload() {
  if (index_ >= 0) navigate(history_[static_cast<size_t>(index_)], WebViewNavigationType::Reload, index_);
}

void WebView::stopLoading() { cancelRunning(); }

void WebView::simulateNavigation(const std::string& url, WebViewNavigationType type) {
  if (!URLRequest::withURL(url)) return;
  navigate(url, type, -1);
}

void WebView::simulateLoadFailure(const sys::Error& error) {
  if (!loading_) return;
  loading_.reset();
  ++generation_;
  auto keep = weak_from_this().lock();
  if (auto d = delegate.lock()) d->didFailLoadWithError(*this, error);
}

void WebView::cancelRunning() {
  if (!loading_) return;
  simulateLoadFailure({kURLErrorDomain, kURLErrorCancelled, "cancelled"});
}

void WebView::navigate(const std::string& url, WebViewNavigationType type, int targetIndex) {
  auto keep = weak_from_this().lock();
  if (auto d = delegate.lock(); d && !d->shouldStartLoadWithRequest(*this, URLRequest{url}, type)) return;
  cancelRunning();
  const uint64_t gen = ++generation_;
  loading_ = Pending{url, targetIndex, gen};
  if (auto d = delegate.lock()) d->webViewDidStartLoad(*this);
  std::weak_ptr<View> weak = weak_from_this();
  sys::RunLoop::main().post([weak, gen] {
    if (auto self = std::static_pointer_cast<WebView>(weak.lock())) self->finish(gen);
  });
}

void WebView::finish(uint64_t generation) {
  if (!loading_ || loading_->generation != generation) return;
  const Pending p = *loading_;
  loading_.reset();
  if (p.targetIndex >= 0 && p.targetIndex < static_cast<int>(history_.size())) {
    index_ = p.targetIndex;
  } else {
    history_.resize(static_cast<size_t>(index_ + 1));
    history_.push_back(p.url);
    index_ = static_cast<int>(history_.size()) - 1;
  }
  auto keep = weak_from_this().lock();
  if (auto d = delegate.lock()) d->webViewDidFinishLoad(*this);
}

void WebView::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  if (auto r = request()) out.push_back("url=" + r->url);
  if (loading_) out.push_back("loading=" + loading_->url);
}

}  // namespace mirevo::ui
