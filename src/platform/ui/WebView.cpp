/*
 * Runs a web view's loads through one pending slot, loading_, and a generation counter. navigate
 * asks the delegate, cancels the running load, bumps the generation, and then either starts an
 * HTTP fetch or posts finish to the main run loop. fetched and finish drop any answer whose
 * generation no longer matches. finish commits the address to the back-forward history and reads
 * the page outline from html_ through a process-wide reader set by setOutlineReader. open sorts
 * addresses by scheme, and followLink resolves a named link of the current page's outline.
 */
#include "platform/ui/WebView.h"

#include <algorithm>
#include <cctype>

#include "platform/sys/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UrlSyntax.h"

namespace mirevo::ui {
namespace {

// This function-local static is shared by every web view; until setOutlineReader gives it a
// reader, finish stores an empty outline.
WebView::OutlineReader& outlineReader() {
  static WebView::OutlineReader reader;
  return reader;
}

// What a web view does with an address, by its scheme.
enum class SchemeUse { Fetched, Local, Phone, Script, Unsupported };

SchemeUse schemeUse(const std::string& url) {
  // With no ':' in the address, find gives npos and substr takes the whole string, so "foo" is its
  // own scheme and ends up Unsupported.
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme == "http" || scheme == "https") return SchemeUse::Fetched;
  if (scheme == "about") return SchemeUse::Local;
  if (scheme == "tel" || scheme == "sms" || scheme == "mailto") return SchemeUse::Phone;
  if (scheme == "javascript") return SchemeUse::Script;
  return SchemeUse::Unsupported;
}

}  // namespace

void WebView::setOutlineReader(OutlineReader reader) { outlineReader() = std::move(reader); }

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

WebView::~WebView() {
  // An outstanding fetch is cancelled here without the delegate hearing of it.
  if (loading_ && loading_->fetch) sys::HttpClient::shared().cancel(*loading_->fetch);
}

void WebView::layoutSubviews() { scroll_->setFrame(bounds()); }

std::optional<URLRequest> WebView::request() const {
  if (index_ < 0) return std::nullopt;
  return URLRequest{history_[static_cast<size_t>(index_)]};
}

void WebView::loadRequest(const URLRequest& request) {
  if (!URLRequest::withURL(request.url)) return;  // not an address: nothing loads
  open(request.url, WebViewNavigationType::Other);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  html_ = html;
  // Passing fetch as false keeps the given html and commits the base address as a new history
  // entry, even for an http base.
  navigate(baseURL.empty() ? "about:blank" : baseURL, WebViewNavigationType::Other, -1, false);
}

void WebView::goBack() {
  // A target index inside the history makes finish move index_ there and keep the entries after
  // it.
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
  open(url, type);
}

void WebView::simulateLoadFailure(const sys::Error& error) {
  if (!loading_) return;
  if (loading_->fetch) sys::HttpClient::shared().cancel(*loading_->fetch);
  fail(error);
}

void WebView::fail(const sys::Error& error) {
  // Clearing the slot and bumping the generation before the delegate hears makes any late fetch
  // answer or posted finish for this load drop out.
  loading_.reset();
  ++generation_;
  // Holding a strong reference keeps the view alive through the delegate call, even if that call
  // releases its last owner.
  auto keep = weak_from_this().lock();
  if (auto d = delegate.lock()) d->didFailLoadWithError(*this, error);
}

void WebView::cancelRunning() {
  if (!loading_) return;
  // A cancel reaches the delegate as an ordinary failure with kURLErrorCancelled.
  simulateLoadFailure({kURLErrorDomain, kURLErrorCancelled, "cancelled"});
}

bool WebView::followLink(const std::string& text) {
  const auto page = request();
  if (!page) return false;
  for (const auto& link : outline_.links) {
    if (link.text != text) continue;
    simulateNavigation(resolveLink(page->url, link.href), WebViewNavigationType::LinkClicked);
    return true;
  }
  return false;
}

std::string WebView::resolveLink(const std::string& base, const std::string& href) {
  if (hasUrlScheme(href) && std::isalpha(static_cast<unsigned char>(href[0]))) return href;
  const size_t schemeEnd = base.find("://");
  if (schemeEnd == std::string::npos) return href;
  const size_t authorityStart = schemeEnd + 3;
  if (href.starts_with("//")) return base.substr(0, schemeEnd + 1) + href;
  // The path starts at the first '/', '?' or '#' after the authority, or at the end of the
  // address.
  const size_t pathStart = std::min(base.find_first_of("/?#", authorityStart), base.size());
  const std::string origin = base.substr(0, pathStart);
  if (href.starts_with("/")) return origin + href;
  // Relative to the page's folder: its path up to the last "/".
  const size_t pathEnd = std::min(base.find_first_of("?#", pathStart), base.size());
  const std::string path = base.substr(pathStart, pathEnd - pathStart);
  if (href.starts_with("?")) return origin + path + href;
  return origin + path.substr(0, path.rfind('/') + 1) + (path.empty() ? "/" : "") + href;
}

bool WebView::delegateAllows(const std::string& url, WebViewNavigationType type) {
  auto d = delegate.lock();
  // With no delegate, every navigation is allowed.
  return !d || d->shouldStartLoadWithRequest(*this, URLRequest{url}, type);
}

void WebView::open(const std::string& url, WebViewNavigationType type) {
  const SchemeUse use = schemeUse(url);
  if (use == SchemeUse::Fetched || use == SchemeUse::Local) {
    navigate(url, type, -1);
    return;
  }
  // A javascript address is dropped without asking the delegate; the other schemes below are asked
  // first.
  if (use == SchemeUse::Script) return;
  auto keep = weak_from_this().lock();
  if (!delegateAllows(url, type)) return;
  if (use == SchemeUse::Phone) {
    Application::sharedApplication().openURL(url);
    return;
  }
  // Any other scheme the delegate allowed ends in an unsupported-URL failure, and loading_ is left
  // untouched.
  if (auto d = delegate.lock()) d->didFailLoadWithError(*this, {kURLErrorDomain, kURLErrorUnsupportedURL, "unsupported URL"});
}

void WebView::navigate(const std::string& url, WebViewNavigationType type, int targetIndex, bool fetch) {
  auto keep = weak_from_this().lock();
  if (!delegateAllows(url, type)) return;
  // The old load is cancelled, which reports its failure to the delegate, before the new
  // generation is taken.
  cancelRunning();
  const uint64_t gen = ++generation_;
  loading_ = Pending{url, targetIndex, gen, std::nullopt};
  if (auto d = delegate.lock()) d->webViewDidStartLoad(*this);
  // The delegate may have started another load meanwhile.
  if (!loading_ || loading_->generation != gen) return;
  // about: addresses and loads without a fetch keep html_ as it is and finish on a later run-loop
  // turn.
  if (fetch && schemeUse(url) == SchemeUse::Fetched) {
    startFetch(gen);
    return;
  }
  std::weak_ptr<View> weak = weak_from_this();
  // The posted call holds only a weak pointer and the generation, so a destroyed view or a
  // superseded load skips finish.
  sys::RunLoop::main().post([weak, gen] {
    if (auto self = std::static_pointer_cast<WebView>(weak.lock())) self->finish(gen);
  });
}

void WebView::startFetch(uint64_t generation) {
  sys::HttpRequest request;
  request.url = loading_->url;
  request.headers = {{"Accept", "application/xhtml+xml, text/html;q=0.9, */*;q=0.8"}};
  // A page address may carry a signed payment in its query.
  request.carriesSecrets = true;
  std::weak_ptr<View> weak = weak_from_this();
  loading_->fetch = sys::HttpClient::shared().send(std::move(request), [weak, generation](const sys::HttpResult& result) {
    if (auto self = std::static_pointer_cast<WebView>(weak.lock())) self->fetched(generation, result);
  });
}

void WebView::fetched(uint64_t generation, const sys::HttpResult& result) {
  if (!loading_ || loading_->generation != generation) return;
  loading_->fetch.reset();
  if (!result) {
    fail(result.error());
    return;
  }
  // Whatever the status, the server's page shows, as a browser shows it.
  html_ = result->body;
  finish(generation);
}

void WebView::finish(uint64_t generation) {
  if (!loading_ || loading_->generation != generation) return;
  const Pending p = *loading_;
  loading_.reset();
  // Example: with history [a, b, c] and index 0, loading d cuts the history to [a] and appends d,
  // giving [a, d] with index 1. Back, forward and reload carry an index inside the history and
  // only move index_.
  if (p.targetIndex >= 0 && p.targetIndex < static_cast<int>(history_.size())) {
    index_ = p.targetIndex;
  } else {
    history_.resize(static_cast<size_t>(index_ + 1));
    history_.push_back(p.url);
    index_ = static_cast<int>(history_.size()) - 1;
  }
  outline_ = outlineReader() ? outlineReader()(html_) : WebPageOutline{};
  auto keep = weak_from_this().lock();
  if (auto d = delegate.lock()) d->webViewDidFinishLoad(*this);
}

void WebView::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  // These state strings appear in the view dump in this order: the committed address, the address
  // still loading, then the outline's title and link texts.
  if (auto r = request()) out.push_back("url=" + r->url);
  if (loading_) out.push_back("loading=" + loading_->url);
  if (!outline_.title.empty()) out.push_back("title=" + outline_.title);
  for (const auto& link : outline_.links) out.push_back("link=" + link.text);
}

}  // namespace mirevo::ui
